// libFuzzer target: reading the text form of a recording.
//
// The first input byte picks how the rest is offered: as a whole file, or as the event lines after
// a sound format line and header (so that the fuzzer spends its time on events), in UTF-8 or in
// UTF-16. Whatever the reader accepts must write back and read back to the same events, and the
// same text under tighter limits is either refused or read the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/text_codec.h"
#include "exchange/recording_text.h"
#include "exchange/recording_text_columns.h"

namespace {

std::string utf16LeFile(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (const char16_t unit : vorsk::utf8ToUtf16(utf8)) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorsk;
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::string head = writeRecordingText({});  // mark, format line, header
    std::string bytes;
    switch (data[0] % 3) {
        case 0: bytes = rest; break;
        case 1: bytes = head + rest; break;
        default: bytes = utf16LeFile(head.substr(3) + rest); break;
    }

    EventList events, tightEvents, again;
    const Status read = readRecordingText(bytes, events);
    const Status tight = readRecordingText(bytes, tightEvents, {.maxBytes = 4096, .maxEvents = 3, .maxLineBytes = 100});
    if (!tight.ok() && !tightEvents.empty()) std::abort();
    if (tight.ok() && (!read.ok() || tightEvents != events)) std::abort();
    if (!read.ok()) {
        if (!events.empty() || read.code() != StatusCode::badText || read.detail().empty()) std::abort();
        return 0;
    }

    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].id != static_cast<std::int64_t>(i) + 1) std::abort();
        if (!isExchangeableEvent(events[i])) std::abort();
    }
    if (!readRecordingText(writeRecordingText(events), again).ok() || again != events) std::abort();
    return 0;
}
