// Writes the recording-text fuzzer's starting corpus into a directory: whole files in every
// encoding and separator the reader knows, and event lines for the modes that supply the head.
#include <cstdio>
#include <fstream>
#include <string>

#include "common/text_codec.h"
#include "exchange/recording_text.h"

namespace {

std::string replaced(std::string s, char from, char to) {
    for (char& c : s) c = c == from ? to : c;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vorsk;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The mode byte goes first, and the fuzz target takes it modulo 3. Mode 0 offers the rest as a
    // whole file, 1 puts the empty recording's head before it, and 2 does the same in UTF-16.
    const auto keep = [&](const std::string& name, char mode, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << mode << bytes;
    };

    // The last event holds int's extremes; -2147483647 - 1 spells the minimum because 2147483648
    // alone does not fit an int.
    const EventList events{
        {0, 1, 512, -1920, -1080, 0, 0, 0, 0},      {0, 1, 513, 5, 7, 0, 0, 16, 0},
        {0, 1, 522, 10, 20, -120, 0, 4, -7864320},  {0, 1, 523, 1, 1, 0, 0, 6, 0x20000},
        {0, 1, 524, 1, 1, 0, 0, 7, 0x10000},        {0, 2, 256, 0, 0, 0, 20, 12, 0},
        {0, 2, 261, 0, 0, 0, 18, 15, 0},            {0, 1, 512, -2147483647 - 1, 2147483647, 0, 0, 2147483647, 0},
    };
    const std::string file = writeRecordingText(events);
    // This is the file without its 3-byte mark. eventLines then also drops the head, whose length
    // is the empty recording's text less its mark.
    const std::string bare = file.substr(3);
    const std::string eventLines = bare.substr(writeRecordingText({}).size() - 3);

    keep("utf8-mark", '\0', file);
    keep("utf8", '\0', bare);
    keep("gbk", '\0', *utf8ToGbk(bare));
    keep("gbk-tabs", '\0', *utf8ToGbk(replaced(bare, ',', '\t')));
    keep("semicolons", '\0', replaced(file, ',', ';'));
    std::string lineFeeds = file;
    // Removes every carriage return, so each line ends in a bare line feed.
    std::erase(lineFeeds, '\r');
    keep("lf", '\0', lineFeeds);
    keep("empty-recording", '\0', writeRecordingText({}));
    keep("events", '\1', eventLines);
    keep("events-quoted", '\1', "\"鼠标\",\"移动\",\"1\",\"2\",\"0\",\"\",\"3\",\"1\",\"512\",\"0\",\"0\"\r\n");
    // Blank fields, a blank line between events, and a last line ended by a line feed alone.
    keep("events-blank-readable", '\1', ",,1,2,0,,3,1,512,0,0\r\n\r\n,,0,0,0,a键,1,2,256,65,0\n");
    keep("events-utf16", '\2', eventLines);
    return 0;
}
