// The editor's changes to a recording database. Each call opens the database, changes it and
// closes it (writing it) before it returns, so that a result is only reported once it is stored.
#pragma once

#include <string_view>

#include "editor/editor_form.h"
#include "recordings/recorded_event.h"

namespace vorsk {

// Every record in stored order, mouseData included; empty when the database cannot be opened.
EventList loadEditorEvents(std::string_view path);

// Appends the form's event with the id of the last record plus 1 (1 for a database without
// records). False when the database cannot be opened, the last id cannot be followed (it is the
// largest 64-bit value) or the result cannot be written.
bool appendEditedEvent(std::string_view path, const EditorForm& form);

enum class ModifyResult { noMatch, modified, failed };

// Rewrites the first record whose id, in decimal, equals `idText` with modifiedEvent(form, stored).
// noMatch when no record has that id (or the database cannot be opened).
ModifyResult modifyEventWithId(std::string_view path, std::string_view idText, const EditorForm& form);

// Deletes and purges the first record whose id, in decimal, equals `idText`; false when none does.
bool deleteEventWithId(std::string_view path, std::string_view idText);

}  // namespace vorsk
