// The editor's form and the event it stands for, both ways: the form a modify command shows for a
// stored event, and the record a save builds from the form.
#pragma once

#include <string>

#include "recordings/recorded_event.h"

namespace vorsk {

// What the form holds: the chosen choices by their values and the texts of the boxes.
struct EditorForm {
    int sourceValue = -1;     // choice value of the chosen source; -1 when nothing is chosen
    int eventTypeValue = -1;  // choice value of the chosen event type; -1 when nothing is chosen
    std::string x, y, scrollDistance;  // integer box texts
    std::string keyName;      // key-name box text
    std::string waitSeconds;  // decimal box text, seconds

    friend bool operator==(const EditorForm&, const EditorForm&) = default;
};

// The form for a stored event: its source when that is a choice, the event-type choice that
// rebuilds exactly its type and mouseData (none for a type no choice stands for, such as a side
// button without a known mouseData or a system key), and the texts its row shows.
EditorForm formOfEvent(const RecordedEvent& event);

// Every field from the form; `id` stays 0. The side-button choices 523..526 become event type
// 523/524 with mouseData 0x20000 (upper) or 0x10000 (lower); every other choice has mouseData 0.
RecordedEvent eventFromForm(const EditorForm& form);

// The record a modify writes over `stored`: the form as eventFromForm reads it, except that what
// the user left untouched keeps its stored value: the event type with its mouseData while no type
// is chosen and the chosen source is the stored one, the key code while the key box shows the
// row's own key name, and the wait while the wait box shows the row's own seconds text (which is
// rounded and would not read back exactly).
RecordedEvent modifiedEvent(const EditorForm& form, const RecordedEvent& stored);

}  // namespace vorsk
