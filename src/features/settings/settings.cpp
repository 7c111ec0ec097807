#include "settings/settings.h"

#include "common/number_text.h"

namespace vorsk {

float intervalSecondsOf(std::string_view boxText) {
    // Through the tidied text, so that the value has only the digits the box shows.
    return static_cast<float>(readDecimal(tidyDecimalText(boxText)));
}

}  // namespace vorsk
