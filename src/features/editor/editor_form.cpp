#include "editor/editor_form.h"

#include <string>

#include "common/number_text.h"
#include "editor/event_choices.h"
#include "editor/event_texts.h"
#include "keys/key_names.h"
#include "recordings/event_codes.h"

namespace vorsk {

namespace {

void setTypeFromChoice(RecordedEvent& e, int source, int v) {
    namespace t = event_type;
    if (source == kMouseSource) {
        switch (v) {
            case t::kSideButtonDown: e.eventType = t::kSideButtonDown; e.mouseData = kUpperSideButton; return;
            case t::kSideButtonUp: e.eventType = t::kSideButtonUp; e.mouseData = kUpperSideButton; return;
            case kLowerSideButtonDownChoice: e.eventType = t::kSideButtonDown; e.mouseData = kLowerSideButton; return;
            case kLowerSideButtonUpChoice: e.eventType = t::kSideButtonUp; e.mouseData = kLowerSideButton; return;
            default: e.eventType = v; e.mouseData = 0; return;
        }
    }
    e.eventType = source == kKeyboardSource ? v : 0;
    e.mouseData = 0;
}

}  // namespace

EditorForm formOfEvent(const RecordedEvent& event) {
    EditorForm form;
    if (choiceIndexOf(sourceChoices(), event.source) >= 0) form.sourceValue = event.source;
    form.eventTypeValue = eventTypeChoiceFor(event.source, event.eventType, event.mouseData);
    form.x = std::to_string(event.x);
    form.y = std::to_string(event.y);
    form.scrollDistance = std::to_string(event.scrollDistance);
    form.keyName = keyNameOf(event.keyCode);
    form.waitSeconds = secondsText(event.waitMs);
    return form;
}

RecordedEvent eventFromForm(const EditorForm& form) {
    RecordedEvent e;
    e.source = form.sourceValue;
    setTypeFromChoice(e, form.sourceValue, form.eventTypeValue);
    e.x = readInt32(form.x);
    e.y = readInt32(form.y);
    e.scrollDistance = readInt32(form.scrollDistance);
    e.keyCode = keyCodeOf(form.keyName);
    e.waitMs = readMillisecondsInt32(form.waitSeconds);
    return e;
}

RecordedEvent modifiedEvent(const EditorForm& form, const RecordedEvent& stored) {
    RecordedEvent e = eventFromForm(form);
    e.id = stored.id;
    // An empty type choice means "untouched" only while the source is the stored one: a type kept
    // across a change of source (a keyboard record with a button's type) would replay as the other
    // kind of input, so then the rule for an empty choice stands.
    if (form.eventTypeValue == -1 && form.sourceValue == stored.source) {
        e.eventType = stored.eventType;
        e.mouseData = stored.mouseData;
    }
    if (form.keyName == keyNameOf(stored.keyCode)) e.keyCode = stored.keyCode;
    if (form.waitSeconds == secondsText(stored.waitMs)) e.waitMs = stored.waitMs;
    return e;
}

}  // namespace vorsk
