<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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

显示 2020 年春节“集五福”活动的窗口：九个页面的文字和图片，供手机扫描
其中的图片。本程序不接受参数；关闭窗口（关闭按钮、窗口菜单或 Esc）即
退出。Ctrl+Tab 和 Ctrl+PageDown 切换到下一页，Ctrl+Shift+Tab 和
Ctrl+PageUp 切换到上一页。

选项：
  --help       显示本帮助并退出
  --version    显示版本并退出

环境变量：
  DISPLAY             显示窗口的 X 显示
  WAYLAND_DISPLAY     显示窗口的 Wayland 合成器；没有 X 显示或会话为
                      Wayland 会话时使用
  QT_QPA_PLATFORM     使用的 Qt 平台（xcb、wayland、offscreen 等），
                      代替会话指定的平台
  QT_SCALE_FACTOR     缩放整个窗口，用于高分辨率屏幕
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
                      即使桌面未告知有屏幕阅读器，也向屏幕阅读器提供窗口
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                      按此优先顺序决定这些文字的语言：中文（zh_CN、
                      zh_TW 等）或英文

没有显示时，程序用一行文字说明并以状态 1 退出；可在虚拟显示下运行：
xvfb-run -a %1
</translation>
    </message>
    <message>
        <source>%1: unknown argument &apos;%2&apos;; usage: %1 [--help | --version]</source>
        <extracomment>The one line for an argument the program does not take. %1 is the program&apos;s name, %2 the argument as given.</extracomment>
        <translation>%1: 未知参数“%2”；用法：%1 [--help | --version]</translation>
    </message>
</context>
<context>
    <name>DisplayCheck</name>
    <message>
        <source>there is no X display (DISPLAY is not set)</source>
        <translation>没有 X 显示（未设置 DISPLAY）</translation>
    </message>
    <message>
        <source>cannot connect to the X display DISPLAY=%1</source>
        <extracomment>%1 is the value of DISPLAY.</extracomment>
        <translation>无法连接到 X 显示 DISPLAY=%1</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display wayland-0 (WAYLAND_DISPLAY is not set)</source>
        <translation>无法连接到 Wayland 显示 wayland-0（未设置 WAYLAND_DISPLAY）</translation>
    </message>
    <message>
        <source>cannot connect to the Wayland display WAYLAND_DISPLAY=%1</source>
        <extracomment>%1 is the value of WAYLAND_DISPLAY.</extracomment>
        <translation>无法连接到 Wayland 显示 WAYLAND_DISPLAY=%1</translation>
    </message>
    <message>
        <source>the Qt platform &quot;%1&quot; cannot start</source>
        <extracomment>%1 is the name of a Qt platform plugin, such as xcb or wayland.</extracomment>
        <translation>Qt 平台“%1”无法启动</translation>
    </message>
    <message>
        <source>%1: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); start it in a desktop session, or under a virtual display: %2</source>
        <extracomment>The one line when no display is named. %1 is the program&apos;s name, %2 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 没有可以显示窗口的显示（DISPLAY 和 WAYLAND_DISPLAY 均未设置）；请在桌面会话中启动，或在虚拟显示下启动：%2</translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <extracomment>Joins the reasons why two platforms could not show the window: %1, and %2.</extracomment>
        <translation>%1，并且%2</translation>
    </message>
    <message>
        <source>QT_QPA_PLATFORM names no platform</source>
        <translation>QT_QPA_PLATFORM 未指定任何平台</translation>
    </message>
    <message>
        <source>%1: cannot show the window: %2; check that the display is running and that DISPLAY or WAYLAND_DISPLAY names it, or start it under a virtual display: %3</source>
        <extracomment>The one line when the named displays cannot be reached. %1 is the program&apos;s name, %2 why, %3 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 无法显示窗口：%2；请检查显示是否正在运行、DISPLAY 或 WAYLAND_DISPLAY 是否指向它，或在虚拟显示下启动：%3</translation>
    </message>
    <message>
        <source>%1: cannot show the window: %2 (QT_QPA_PLATFORM=%3); check that the display is running and that QT_QPA_PLATFORM names a platform of this desktop, or start it under a virtual display: %4</source>
        <extracomment>The one line when the platforms QT_QPA_PLATFORM names cannot start. %1 is the program&apos;s name, %2 why, %3 the value of QT_QPA_PLATFORM, %4 the command that starts it under a virtual display.</extracomment>
        <translation>%1: 无法显示窗口：%2（QT_QPA_PLATFORM=%3）；请检查显示是否正在运行、QT_QPA_PLATFORM 是否指定了本桌面的平台，或在虚拟显示下启动：%4</translation>
    </message>
</context>
</TS>
