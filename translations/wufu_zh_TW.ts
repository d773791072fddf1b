<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [--help | --version]

Shows the window about the 2020 &quot;collect the five blessing cards&quot; (集五福) campaign:
nine pages of texts and pictures to point a phone&apos;s scanner at. The program takes no
arguments; it ends when its window is closed (the close button, the window menu or
Esc). Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and Ctrl+PageUp
to the previous one.

Options:
  --help       show this help and exit
  --version    show the version and exit

Environment:
  DISPLAY             the X display to show the window on
  WAYLAND_DISPLAY     the Wayland compositor to show the window on; used when there
                      is no X display or the session is a Wayland one
  QT_QPA_PLATFORM     the Qt platform to use (xcb, wayland, offscreen, ...), in place
                      of the one the session names
  QT_SCALE_FACTOR     scales the whole window, for high-resolution screens
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
                      offers the window to screen readers even where the desktop
                      does not announce one
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                      the language of these texts, in this order of precedence:
                      Chinese (zh_CN, zh_TW, ...) or English

Without a display it says so in one line and ends with status 1; run it under a
virtual display with: xvfb-run -a %1
</source>
        <extracomment>The answer to --help. %1 is the program&apos;s name. Keep the options, the environment variables, their values and the command xvfb-run as they are.</extracomment>
        <translation>用法：%1 [--help | --version]

顯示 2020 年春節「集五福」活動的視窗：九個頁面的文字和圖片，供手機掃描
其中的圖片。本程式不接受引數；關閉視窗（關閉按鈕、視窗選單或 Esc）即
結束。Ctrl+Tab 和 Ctrl+PageDown 切換到下一頁，Ctrl+Shift+Tab 和
Ctrl+PageUp 切換到上一頁。

選項：
  --help       顯示本說明並結束
  --version    顯示版本並結束

環境變數：
  DISPLAY             顯示視窗的 X 顯示器
  WAYLAND_DISPLAY     顯示視窗的 Wayland 合成器；沒有 X 顯示器或工作
                      階段為 Wayland 時使用
  QT_QPA_PLATFORM     使用的 Qt 平台（xcb、wayland、offscreen 等），
                      取代工作階段指定的平台
  QT_SCALE_FACTOR     縮放整個視窗，用於高解析度螢幕
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
                      即使桌面未告知有螢幕閱讀器，也向螢幕閱讀器提供視窗
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                      依此優先順序決定這些文字的語言：中文（zh_CN、
                      zh_TW 等）或英文

沒有顯示器時，程式以一行文字說明並以狀態 1 結束；可在虛擬顯示器下執行：
xvfb-run -a %1
</translation>
    </message>
    <message>
        <source>%1: unknown argument &apos;%2&apos;; usage: %1 [--help | --version]</source>
        <extracomment>The one line for an argument the program does not take. %1 is the program&apos;s name, %2 the argument as given.</extracomment>
        <translation>%1: 未知的引數「%2」；用法：%1 [--help | --version]</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>there is no X display (DISPLAY is not set)</source>
        <translation>沒有 X 顯示器（未設定 DISPLAY）</translation>
    </message>
    <message>
        <source>cannot connect to the X display DISPLAY=%1</source>
        <extracomment>%1 is the value of DISPLAY.</extracomment>
        <translation>無法連線到 X 顯示器 DISPLAY=%1</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display wayland-0 (WAYLAND_DISPLAY is not set)</source>
        <translation>無法連線到 Wayland 顯示器 wayland-0（未設定 WAYLAND_DISPLAY）</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display WAYLAND_DISPLAY=%1</source>
        <extracomment>%1 is the value of WAYLAND_DISPLAY.</extracomment>
        <translation>無法連線到 Wayland 顯示器 WAYLAND_DISPLAY=%1</translation>
    </message>
    <message>
        <source>the Qt platform &quot;%1&quot; cannot start</source>
        <extracomment>%1 is the name of a Qt platform plugin, such as xcb or wayland.</extracomment>
        <translation>Qt 平台「%1」無法啟動</translation>
    </message>
    <message>
        <source>%1: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it in a desktop session, or under a virtual display: %2</source>
        <extracomment>The one line when no display is named. %1 is the program&apos;s name, %2 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 沒有可以顯示視窗的顯示器（DISPLAY 和 WAYLAND_DISPLAY 皆未設定）；請在桌面工作階段中啟動，或在虛擬顯示器下啟動：%2</translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <extracomment>Joins the reasons why two platforms could not show the window: %1, and %2.</extracomment>
        <translation>%1，而且%2</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM names no platform</source>
        <translation>QT_QPA_PLATFORM 未指定任何平台</translation>
    </message>
    <message>
        <source>%1: cannot show the window: %2; check that the display is running and that DISPLAY or WAYLAND_DISPLAY names it, or start it under a virtual display: %3</source>
        <extracomment>The one line when the named displays cannot be reached. %1 is the program&apos;s name, %2 why, %3 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 無法顯示視窗：%2；請檢查顯示器是否正在執行、DISPLAY 或 WAYLAND_DISPLAY 是否指向它，或在虛擬顯示器下啟動：%3</translation>
    </message>
    <message>
        <source>%1: cannot show the window: %2 (QT_QPA_PLATFORM=%3); check that the display is running and that QT_QPA_PLATFORM names a platform of this desktop, or start it under a virtual display: %4</source>
        <extracomment>The one line when the platforms QT_QPA_PLATFORM names cannot start. %1 is the program&apos;s name, %2 why, %3 the value of QT_QPA_PLATFORM, %4 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 無法顯示視窗：%2（QT_QPA_PLATFORM=%3）；請檢查顯示器是否正在執行、QT_QPA_PLATFORM 是否指定了本桌面的平台，或在虛擬顯示器下啟動：%4</translation>
    </message>
</context>
</TS>
