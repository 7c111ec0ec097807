// The main window's controls by their names. Handlers of every feature reach the controls here.
#pragma once

#include <windows.h>

#include "shell/control_ids.h"

namespace vorsk {

struct MainControls {
    HWND window = nullptr;

    // Top row.
    HWND 按钮_菜单_鼠标连点 = nullptr;
    HWND 按钮_菜单_鼠标键盘录制 = nullptr;
    HWND 按钮_菜单_设置 = nullptr;
    HWND 高级选择夹1 = nullptr;

    // Page 0, "鼠标连点".
    HWND 单选框_鼠标连点_鼠标左键 = nullptr;
    HWND 单选框_鼠标连点_鼠标中键 = nullptr;
    HWND 单选框_鼠标连点_鼠标右键 = nullptr;
    HWND 单选框_鼠标连点_键盘按键 = nullptr;
    HWND 编辑框_鼠标连点_键盘按键 = nullptr;
    HWND 透明标签1 = nullptr;
    HWND 编辑框_鼠标连点_间隔时间 = nullptr;
    HWND 透明标签2 = nullptr;
    HWND 按钮_鼠标连点_连点开关 = nullptr;
    HWND 选择框_鼠标连点_点击固定位置 = nullptr;
    HWND 编辑框_鼠标连点_固定位置X = nullptr;
    HWND 编辑框_鼠标连点_固定位置Y = nullptr;
    HWND 按钮_鼠标连点_选取位置 = nullptr;
    HWND 选择框_鼠标连点_点击次数达到 = nullptr;
    HWND 编辑框_鼠标连点_点击次数 = nullptr;
    HWND 透明标签9 = nullptr;

    // Page 1, "鼠标录制".
    HWND 超级列表框_鼠标录制_录制列表 = nullptr;
    HWND 透明标签5 = nullptr;
    HWND 按钮_鼠标录制_录制开关 = nullptr;
    HWND 透明标签3 = nullptr;
    HWND 编辑框_鼠标录制_回放次数 = nullptr;
    HWND 透明标签4 = nullptr;
    HWND 选择框_鼠标录制_无限循环 = nullptr;
    HWND 按钮_鼠标录制_回放开关 = nullptr;
    HWND 选择框_鼠标录制_操作增加随机间隔 = nullptr;
    HWND 编辑框_鼠标录制_操作增加随机间隔_最小间隔 = nullptr;
    HWND 透明标签7 = nullptr;
    HWND 编辑框_鼠标录制_操作增加随机间隔_最大间隔 = nullptr;
    HWND 透明标签8 = nullptr;
};

}  // namespace vorsk
