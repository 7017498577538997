<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ReceiveBacklogNotice</name>
    <message>
        <source>接收跟不上：%1 MB 待处理</source>
        <translation>Receive falling behind: %1 MB waiting</translation>
    </message>
    <message>
        <source>收到的数据比本机处理得快：%1 MB 在等待处理。程序已停止从线路取数，线路让发送方等待（写入被拒绝或设备被节流），不丢弃已收到的数据。</source>
        <translation>Data arrives faster than this computer handles it: %1 MB are waiting. The program has stopped taking bytes from the line, so the line makes the sender wait (its writes are refused or the device is throttled); nothing already received is dropped.</translation>
    </message>
</context>
<context>
    <name>WriteFailureBox</name>
    <message>
        <source>自 %1 起已有 %2 次写入失败。</source>
        <translation>%2 runs of failed writes since %1.</translation>
    </message>
</context>
<context>
    <name>torvex::ChannelNamesMenu</name>
    <message>
        <source>清除全部通道名称</source>
        <translation>Clear all channel names</translation>
    </message>
    <message>
        <source>命名通道 %1…</source>
        <translation>Name channel %1…</translation>
    </message>
    <message>
        <source>通道名称</source>
        <translation>Channel names</translation>
    </message>
    <message>
        <source>通道 %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>通道 %1: %2</source>
        <translation>Channel %1: %2</translation>
    </message>
    <message>
        <source>通道 %1 的名称（最多 %2 个字符，留空则为 Series%1）：</source>
        <translation>Name of channel %1 (at most %2 characters; empty for Series%1):</translation>
    </message>
</context>
<context>
    <name>torvex::ChartCursors</name>
    <message>
        <source>无样本</source>
        <translation>no sample</translation>
    </message>
</context>
<context>
    <name>torvex::ChartStatistics</name>
    <message>
        <source>范围内没有样本</source>
        <translation>no samples in the range</translation>
    </message>
</context>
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
    <name>torvex::PublishDialog</name>
    <message>
        <source>发布到 MQTT</source>
        <translation>Publish to MQTT</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>站名</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>记住密码 (存于只有本用户可读的文件, 不存于 SETSAVE.INI)</source>
        <translation>Remember the password (in a file only you can read, never in SETSAVE.INI)</translation>
    </message>
    <message>
        <source>系统证书</source>
        <translation>the system's certificates</translation>
    </message>
    <message>
        <source>浏览...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>CA 证书</source>
        <translation>CA certificate</translation>
    </message>
    <message>
        <source>CA 证书 (mqtts)</source>
        <translation>CA certificate (mqtts)</translation>
    </message>
    <message>
        <source>不验证服务器证书</source>
        <translation>Do not check the broker's certificate</translation>
    </message>
    <message>
        <source>警告: 不验证证书时, 任何人都可以冒充服务器</source>
        <translation>Warning: without the check, anyone can pretend to be the broker</translation>
    </message>
    <message>
        <source>发布</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>服务器地址无效: %1</source>
        <translation>The broker address is not valid: %1</translation>
    </message>
    <message>
        <source>服务器地址里不写站名; 站名写在&quot;站名&quot;里</source>
        <translation>The broker address takes no station; the station goes in &quot;Station&quot;</translation>
    </message>
    <message>
        <source>站名须为 1 到 64 个字符, 不含空格和 / + #</source>
        <translation>A station name is 1 to 64 characters without blanks, / + or #</translation>
    </message>
    <message>
        <source>至少选择一项发布内容</source>
        <translation>Choose at least one thing to publish</translation>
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
    <name>torvex::ShareControls</name>
    <message>
        <source>MQTT 密码</source>
        <translation>MQTT password</translation>
    </message>
    <message>
        <source>发布到 MQTT...</source>
        <translation>Publish to MQTT...</translation>
    </message>
    <message>
        <source>停止发布</source>
        <translation>Stop publishing</translation>
    </message>
    <message>
        <source>发布到 MQTT... (正在发布)</source>
        <translation>Publish to MQTT... (publishing)</translation>
    </message>
    <message>
        <source>MQTT: 服务器地址或站名无效</source>
        <translation>MQTT: the broker address or the station name is not valid</translation>
    </message>
    <message>
        <source>%1 的密码</source>
        <translation>Password of %1</translation>
    </message>
    <message>
        <source>密码未能保存: %1</source>
        <translation>The password could not be kept: %1</translation>
    </message>
    <message>
        <source>MQTT: 正在连接 %1</source>
        <translation>MQTT: connecting to %1</translation>
    </message>
    <message>
        <source>MQTT: 正在发布 %1 (站名 %2)</source>
        <translation>MQTT: publishing to %1 (station %2)</translation>
    </message>
    <message>
        <source> [未验证服务器证书]</source>
        <translation> [broker certificate not checked]</translation>
    </message>
    <message>
        <source>MQTT: 无法连接服务器 %1, 稍后重试</source>
        <translation>MQTT: cannot reach the broker %1, trying again</translation>
    </message>
    <message>
        <source>MQTT: 服务器拒绝登录 (用户名或密码错误)</source>
        <translation>MQTT: the broker refused the login (wrong user name or password)</translation>
    </message>
    <message>
        <source>MQTT: 服务器证书未通过验证, 未连接</source>
        <translation>MQTT: the broker's certificate was not accepted; not connected</translation>
    </message>
    <message>
        <source>MQTT: 与服务器的连接断开, 正在重连</source>
        <translation>MQTT: the connection to the broker broke; reconnecting</translation>
    </message>
    <message>
        <source>%1
%2
丢弃的消息: %3</source>
        <translation>%1
%2
Messages dropped: %3</translation>
    </message>
</context>
<context>
    <name>torvex::SpectrumWindow</name>
    <message>
        <source>少数离群点占了信号的大部分功率：频谱主要是它们的，几乎平坦，其余信号看不清。请把范围放在离群点之外。</source>
        <translation>A few outliers carry most of the signal&apos;s power: the spectrum is mostly theirs, nearly flat, and shows little of the rest. Place the range outside the outliers.</translation>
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
    <name>torvex::StepMeasure</name>
    <message>
        <source>响应到范围末尾仍在变化：未稳定，或范围太短</source>
        <translation>The response is still moving at the end of the range: not settled, or the range is too short</translation>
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
    <message>
        <source>没有设置 HOME 或 XDG_CONFIG_HOME，而临时文件夹里的 %1 不安全（%2），没有使用。本次的设置保存在新文件夹
%3
下次启动不会读取它。</source>
        <translation>Neither HOME nor XDG_CONFIG_HOME is set, and %1 in the temporary folder is not safe (%2), so it was not used. This run keeps its settings in the new folder
%3
which the next start does not read.</translation>
    </message>
    <message>
        <source>没有设置 HOME 或 XDG_CONFIG_HOME，而临时文件夹里的 %1 不安全（%2），也无法新建安全的文件夹。本次使用默认设置，关闭时不保存设置。</source>
        <translation>Neither HOME nor XDG_CONFIG_HOME is set, %1 in the temporary folder is not safe (%2), and no safe folder could be made. This run uses the default settings and saves nothing when it closes.</translation>
    </message>
</context>
<context>
    <name>torvex::TextLinesControl</name>
    <message>
        <source>接收文本行</source>
        <translation>Receive text lines</translation>
    </message>
    <message>
        <source>把收到的字节也按文本行读取: 每行的数值画成一列波形</source>
        <translation>Also read the received bytes as text lines: each line&apos;s numbers become one column of the wave</translation>
    </message>
    <message>
        <source>已读 %1 行, 跳过 %2 行</source>
        <translation>%1 lines read, %2 skipped</translation>
    </message>
    <message>
        <source>文本行的数值多于 %1 个: 多出的数值不画出。此提示只出现一次。</source>
        <translation>A text line has more than %1 values: the values beyond them are not plotted. This note appears only once.</translation>
    </message>
</context>
</TS>
