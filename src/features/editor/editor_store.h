// The editor's changes to a recording database. Each call opens the database, changes it and
// closes it (writing it) before it returns, so that a result is only reported once it is stored.
#pragma once

#include <string_view>

#include "editor/editor_form.h"
#include "recordings/recorded_event.h"
#include "storage/status.h"

namespace vorsk {

// Appends the form's event with the id of the last record plus 1 (1 for a database without
// records). Fails when the database cannot be opened, the last id cannot be followed (it is the
// largest 64-bit value: invalid) or the result cannot be written.
Status appendEditedEvent(std::string_view path, const EditorForm& form);

// Rewrites the first record whose id, in decimal, equals `idText` with modifiedEvent(form, stored).
// notFound when no record has that id, the database that cannot be opened included: it has no
// record to match; another failure when the change cannot be stored.
Status modifyEventWithId(std::string_view path, std::string_view idText, const EditorForm& form);

// Deletes and purges the first record whose id, in decimal, equals `idText` (removeRecordWithId).
Status deleteEventWithId(std::string_view path, std::string_view idText);

}  // namespace vorsk
