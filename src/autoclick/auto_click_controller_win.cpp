#include "autoclick/auto_click_controller_win.h"

#include <string>

#include "autoclick/auto_click_tick.h"
#include "common/number_text.h"
#include "shell/window_text.h"

namespace vorsk {

AutoClickController::AutoClickController(const MainControls& controls)
    : controls_(controls), tickMessage_(RegisterWindowMessageW(L"Vorsk.AutoClickTick")) {}

void AutoClickController::toggle() {
    const HWND button = controls_.按钮_鼠标连点_连点开关;
    int interval = 0;
    const char* caption = kAutoClickStartCaption;
    if (windowText(button) == kAutoClickStartCaption) {
        interval = readMillisecondsInt32(windowText(controls_.编辑框_鼠标连点_间隔时间));
        caption = kAutoClickStopCaption;
    }
    stop();
    if (interval > 0) {
        ticker_ = std::make_unique<PreciseTicker>(controls_.window, tickMessage_, ++tickerId_,
                                                  std::chrono::milliseconds(interval));
        intervalMs_ = interval;
    }
    setWindowText(button, caption);
}

void AutoClickController::stop() {
    ticker_.reset();
    intervalMs_ = 0;
}

bool AutoClickController::running() const {
    return windowText(controls_.按钮_鼠标连点_连点开关) == kAutoClickStopCaption;
}

bool AutoClickController::handleTickMessage(UINT message, WPARAM wParam) {
    if (message != tickMessage_ || tickMessage_ == 0) return false;
    // A tick posted by a ticker that has since been stopped or replaced is ignored.
    if (ticker_ && wParam == tickerId_) tick();
    return true;
}

void AutoClickController::tick() {
    const std::string keyText = windowText(controls_.编辑框_鼠标连点_键盘按键);
    AutoClickOptions options;
    options.keyboardChecked = isChecked(controls_.单选框_鼠标连点_键盘按键);
    options.keyText = keyText;
    options.leftChecked = isChecked(controls_.单选框_鼠标连点_鼠标左键);
    options.middleChecked = isChecked(controls_.单选框_鼠标连点_鼠标中键);
    options.rightChecked = isChecked(controls_.单选框_鼠标连点_鼠标右键);
    const WPARAM id = tickerId_;
    // Ticks that fell due while this thread was busy are caught up here, a few at most.
    for (int due = ticker_->takeTicks(); due > 0; --due) {
        autoClickTick(input_, options);
        // A key press pumps messages: F8 or the button may have stopped or restarted the ticker.
        if (!ticker_ || tickerId_ != id) return;
    }
    ticker_->tickHandled();
}

}  // namespace vorsk
