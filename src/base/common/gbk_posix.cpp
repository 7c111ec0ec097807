// GBK conversion for the native build, through iconv.
#include <iconv.h>

#include <cerrno>

#include "common/text_codec.h"

namespace vorsk {

namespace {

// Owns one iconv conversion descriptor and closes it when it goes; iconv_open reports failure with
// (iconv_t)-1, which ok() tests.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    Iconv cd("CP936", "UTF-8");
    if (!cd.ok()) return std::nullopt;
    // A UTF-8 character of n bytes becomes at most two GBK bytes, never more than 2n, so a single
    // iconv call has room for the whole input.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    // Any character GBK cannot hold, or a cut-off UTF-8 sequence, fails the whole conversion.
    if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string gbkToUtf8(std::string_view gbk) {
    Iconv cd("UTF-8", "CP936");
    std::string out;
    if (!cd.ok()) return out;
    std::size_t pos = 0;
    // Converts one character at a time, so a bad one costs only its own replacement and the rest
    // still converts.
    while (pos < gbk.size()) {
        std::size_t len = gbkCharLength(static_cast<unsigned char>(gbk[pos]));
        // A lead byte at the end without its trail byte is passed alone and fails.
        if (pos + len > gbk.size()) len = gbk.size() - pos;
        char buf[8];
        char* in = const_cast<char*>(gbk.data() + pos);
        std::size_t inLeft = len;
        char* dst = buf;
        std::size_t outLeft = sizeof buf;
        if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
            // Resets the descriptor's conversion state after the error, before the next character.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            // The UTF-8 bytes of U+FFFD, the replacement character.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(buf, sizeof buf - outLeft);
        }
        // Advances past the whole character even when it failed, so the loop always ends.
        pos += len;
    }
    return out;
}

}  // namespace vorsk
