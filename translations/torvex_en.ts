<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>torvex::ControlBar</name>
    <message>
        <source>   控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto-send</translation>
    </message>
    <message>
        <source>基本收码</source>
        <translation>Basic RX</translation>
    </message>
    <message>
        <source>高级收码</source>
        <translation>Advanced RX</translation>
    </message>
    <message>
        <source>收码显示</source>
        <translation>Frame list</translation>
    </message>
    <message>
        <source>波形显示</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>飞控波形</source>
        <translation>Flight wave</translation>
    </message>
    <message>
        <source>键鼠控制</source>
        <translation>Key control</translation>
    </message>
    <message>
        <source> 打开串口</source>
        <translation>Open port</translation>
    </message>
</context>
<context>
    <name>torvex::SerialSettingsGroup</name>
    <message>
        <source>网络链接（tcp://、tcp-server://、udp://）不用线路设置</source>
        <translation>A network link (tcp://, tcp-server://, udp://) has no line settings</translation>
    </message>
</context>
<context>
    <name>torvex::StatusPanels</name>
    <message>
        <source>电压:</source>
        <translation>Volt:</translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>按 F12 显示帮助</source>
        <translation>F12: help</translation>
    </message>
</context>
<context>
    <name>torvex::TForm1</name>
    <message>
        <source> 基本功能</source>
        <translation>Basic</translation>
    </message>
    <message>
        <source> 高级收码</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source> 波形显示</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source> 飞控状态</source>
        <translation>Flight</translation>
    </message>
    <message>
        <source>串口上位机 Torvex</source>
        <translation>Torvex ground station</translation>
    </message>
    <message>
        <source> (设置不保存)</source>
        <translation> (settings not saved)</translation>
    </message>
    <message>
        <source>右键单击：语言（Language）</source>
        <translation>Right click: language (语言)</translation>
    </message>
    <message>
        <source>（进程 %1）</source>
        <translation> (process %1)</translation>
    </message>
    <message>
        <source>另一个 Torvex 窗口%1正在使用设置文件
%2
本窗口关闭时不保存设置，它的改动会丢失；请在第一个窗口中修改设置。</source>
        <translation>Another Torvex window%1 is using the settings file
%2
This window does not save the settings when it closes, so its changes are lost; change settings in the first window.</translation>
    </message>
    <message>
        <source>Torvex 正以 root 身份运行。使用串口不需要 root：把用户加入 dialout 组（sudo usermod -aG dialout 用户名），重新登录后以普通用户启动即可。</source>
        <translation>Torvex is running as root. The serial port does not need root: add the user to the dialout group (sudo usermod -aG dialout USER), log in again and start it as an ordinary user.</translation>
    </message>
</context>
</TS>
