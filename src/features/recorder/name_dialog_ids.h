// Control ids of the recording name dialog (portable, so the end-to-end tests can find them).
#pragma once

namespace vorsk {

inline constexpr int kNameDialogEditId = 1001;
inline constexpr int kNameDialogPromptId = 1002;

}  // namespace vorsk
