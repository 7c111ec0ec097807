// The optional skin: an outside library, SkinH_EL.dll, handed a skin packaged in the executable.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

#include "recordings/program_values.h"

namespace vorsk {

// Sets values.skinLibraryPath from the run directory and the system directory ("" when neither
// holds the library).
void locateSkinLibrary(ProgramValues& values);
// The same for given directories.
std::string locateSkinLibraryIn(const std::string& runDirectory, const std::string& systemDirectory);

// Loads the library at `libraryPath` by its full path and calls its SkinH_AttachRes with the skin.
// 1 when the library reported success, 0 otherwise: no path, no such file, no skin, a file that is
// not a loadable library, no such entry, or a non-zero result. The library stays loaded.
int applySkin(const std::string& libraryPath, std::span<const std::byte> skin);
// With the skin packaged in the executable (resource VORSK_SKIN); none packaged gives 0 and loads
// nothing.
int applySkin(const ProgramValues& values);

// The skin packaged in a module (null: this executable); empty when there is none.
std::span<const std::byte> packagedSkin(HMODULE module = nullptr);

}  // namespace vorsk
