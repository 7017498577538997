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
    <name>torvex::CaptureControls</name>
    <message>
        <source>Torvex 录制文件 (*.tvcap);;所有文件 (*)</source>
        <translation>Torvex recordings (*.tvcap);;All files (*)</translation>
    </message>
    <message>
        <source>录制到文件</source>
        <translation>Record to file</translation>
    </message>
    <message>
        <source>打开录制文件回放</source>
        <translation>Open a recording to replay</translation>
    </message>
    <message>
        <source>打开录制文件回放…	F8</source>
        <translation>Replay a recording…	F8</translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation>Stop replay</translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation>Replay speed</translation>
    </message>
    <message>
        <source>停止录制	F7</source>
        <translation>Stop recording	F7</translation>
    </message>
    <message>
        <source>开始录制…	F7</source>
        <translation>Start recording…	F7</translation>
    </message>
    <message>
        <source>继续回放	F8</source>
        <translation>Resume replay	F8</translation>
    </message>
    <message>
        <source>暂停回放	F8</source>
        <translation>Pause replay	F8</translation>
    </message>
    <message>
        <source>取消打开	F8</source>
        <translation>Cancel opening	F8</translation>
    </message>
    <message>
        <source>回放时不能录制。</source>
        <translation>Nothing can be recorded during a replay.</translation>
    </message>
    <message>
        <source>无法创建录制文件 %1：%2</source>
        <translation>Cannot create the recording %1: %2</translation>
    </message>
    <message>
        <source>录制文件 %1 的最后一部分没能写入：%2</source>
        <translation>The last part of the recording %1 could not be written: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>串口打开时不能回放，请先关闭串口。</source>
        <translation>Nothing can be replayed while the port is open; close the port first.</translation>
    </message>
    <message>
        <source>录制时不能回放，请先停止录制。</source>
        <translation>Nothing can be replayed while recording; stop the recording first.</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>录制已停止：无法写入 %1（%2）。串口收发不受影响。</source>
        <translation>Recording stopped: cannot write to %1 (%2). The link goes on unaffected.</translation>
    </message>
    <message>
        <source>● 录制 %1 %2</source>
        <translation>● REC %1 %2</translation>
    </message>
    <message>
        <source>正在录制到 %1
%2，F7 停止</source>
        <translation>Recording to %1
%2, F7 stops</translation>
    </message>
    <message>
        <source>打开 %1</source>
        <translation>Opening %1</translation>
    </message>
    <message>
        <source>正在打开 %1
已读 %2，F8 取消</source>
        <translation>Opening %1
%2 read, F8 cancels</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>回放 %1
%2 / %3，速度 %4，F8 暂停或继续</source>
        <translation>Replaying %1
%2 / %3, speed %4, F8 pauses or resumes</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>torvex::CaptureTexts</name>
    <message>
        <source>1×（原速）</source>
        <translation>1× (as recorded)</translation>
    </message>
    <message>
        <source>2×</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>10×</source>
        <translation>10×</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>Fastest</translation>
    </message>
    <message>
        <source>%1 是空文件，无法回放。</source>
        <translation>%1 is empty and cannot be replayed.</translation>
    </message>
    <message>
        <source>%1 不是 Torvex 录制文件，无法回放。</source>
        <translation>%1 is not a Torvex recording and cannot be replayed.</translation>
    </message>
    <message>
        <source>%1 由更新版本的 Torvex 录制，无法回放。</source>
        <translation>%1 was recorded by a newer Torvex and cannot be replayed.</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 已损坏（第 %2 字节起），无法回放。</source>
        <translation>%1 is damaged (from byte %2) and cannot be replayed.</translation>
    </message>
    <message>
        <source>%1 第 %2 字节起已损坏。
损坏之前的 %3 可以回放。

回放到损坏处为止吗？</source>
        <translation>%1 is damaged from byte %2.
The %3 before the damage can be replayed.

Replay up to the damage?</translation>
    </message>
    <message>
        <source>回放了 %1，第 %2 字节起已损坏</source>
        <translation>Replayed %1, damaged from byte %2</translation>
    </message>
    <message>
        <source>回放结束 100%</source>
        <translation>Replay ended 100%</translation>
    </message>
</context>
<context>
    <name>torvex::ChannelGroup</name>
    <message>
        <source>数据设置</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>数据帧</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>数据校验</source>
        <translation>Sum check</translation>
    </message>
    <message>
        <source>数据显示</source>
        <translation>Data view</translation>
    </message>
    <message>
        <source>功能帧显示</source>
        <translation>Fixed frames</translation>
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
        <translation>Raw RX</translation>
    </message>
    <message>
        <source>高级收码</source>
        <translation>Decode</translation>
    </message>
    <message>
        <source>收码显示</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>波形显示</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>飞控波形</source>
        <translation>FC wave</translation>
    </message>
    <message>
        <source>键鼠控制</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source> 打开串口</source>
        <translation>Open port</translation>
    </message>
</context>
<context>
    <name>torvex::ExportOnClose</name>
    <message>
        <source>正在导出 CSV（已完成 %1%）。
等待导出完成后关闭窗口，还是停止导出并关闭？</source>
        <translation>A CSV export is running (%1% done).
Wait for it to finish and then close, or stop the export and close?</translation>
    </message>
    <message>
        <source>等待完成</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>停止导出</source>
        <translation>Stop export</translation>
    </message>
    <message>
        <source>不关闭</source>
        <translation>Don&apos;t close</translation>
    </message>
</context>
<context>
    <name>torvex::FirstConnectionNotices</name>
    <message>
        <source>收到了飞控的数据帧，但“高级收码”没有打开：打开控制栏的“高级收码”，飞控状态页、遥控通道和自定义帧的通道才会更新。</source>
        <translation>Frames from the controller are arriving, but &quot;Decode&quot; is off: turn on &quot;Decode&quot; in the control bar, and the flight page, the RC channels and the custom frames&apos; channels follow them.</translation>
    </message>
    <message>
        <source>波形已打开，但没有勾选任何曲线：在图例中勾选要画的曲线（图例不在时双击波形区显示它）。</source>
        <translation>The wave is on, but no curve is ticked: tick the curves to draw in the legend (double-click the chart to show the legend).</translation>
    </message>
</context>
<context>
    <name>torvex::FlightPage</name>
    <message>
        <source>电压</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>低电压</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高电压</source>
        <translation>High</translation>
    </message>
</context>
<context>
    <name>torvex::FrameGroup</name>
    <message>
        <source>帧格式设置</source>
        <translation>Frame format</translation>
    </message>
    <message>
        <source>开关</source>
        <translation>On</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>帧头</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>功能字</source>
        <translation>FUN</translation>
    </message>
</context>
<context>
    <name>torvex::HelpWindow</name>
    <message>
        <source>欢迎使用串口上位机 Torvex！</source>
        <translation>Welcome to the Torvex ground station!</translation>
    </message>
    <message>
        <source>一：基本收发
  1. 发送和接收都可以选择 HEX 格式或字符（CHR）格式。HEX 格式发送时，文本中的十六进制数字两个一组组成一个字节，其他字符只起分隔作用，例如 88 A1 1C。
  2. 每个发送区都可以定时发送：勾选“自动发送”，在“间隔”中填写毫秒数，再打开控制栏的“自动发送”开关。注意：间隔短于线路发送数据所需的时间时，发送队列满后的发送会失败（只提示一次，不会阻塞界面，也不会截断数据帧）。
  3. 高波特率（如 500000）需要 FT232 或其他支持高波特率的串口芯片。
  4. 单击“端口号”会依次尝试各个串口，选中第一个能打开的串口。
  5. 串口打不开时，状态栏的串口栏显示原因：权限不足、设备不存在、设备被占用、锁文件残留或设置不被支持，鼠标停在上面可看到系统原文。Linux 上权限不足时，把用户加入 dialout 组后重新登录。
  6. 在串口栏上单击右键，勾选“断线自动重连”：设备拔掉后重新插上，自动用原来的参数打开。
  7. 网络链接：在端口号中输入 tcp://主机:端口（连接 TCP 服务器，例如 WiFi 串口桥 tcp://192.168.4.1:333）、tcp-server://[地址]:端口（监听，一次只接受一个对端）、udp://主机:端口（只收这个对端的数据报）或 udp://:端口（监听，回复最后发来数据的对端）。网络链接不用波特率等线路设置；连接在后台进行，5 秒内连不上时串口栏显示原因（连接被拒绝、找不到主机、连接超时、端口已被占用等）。
  8. MQTT：在串口栏上单击右键，选“发布到 MQTT...”，把收到的数据发布到 MQTT 服务器（mqtt://主机[:端口]，TLS 用 mqtts://）；其他电脑在端口号中输入 mqtt://主机[:端口]/torvex/站名 即可观看，观看的窗口不向飞控发送。密码不写入设置文件。主题格式见 docs/mqtt.md。</source>
        <translation>1: Basic send and receive
  1. Sending and receiving each work in HEX or in characters (CHR). Sending in HEX, the hex digits of the text make one byte per pair; any other character only separates, for example 88 A1 1C.
  2. Every send slot can send on a timer: tick &quot;Auto-send&quot; in the slot, enter the milliseconds in &quot;Interval&quot;, then turn on the control bar&apos;s &quot;Auto-send&quot; switch. Note: with an interval shorter than the line needs to send the data, sends fail once the send queue is full (said once; the window is never held and no frame is cut).
  3. High baud rates (such as 500000) need an FT232 or another serial chip that supports them.
  4. Clicking &quot;Port&quot; tries the ports one after another and selects the first one that opens.
  5. When the port does not open, the status bar&apos;s port panel says why: no permission, device not found, device busy, stale lock file or setting not supported; rest the mouse on it for the system&apos;s own text. On Linux, without permission add the user to the dialout group and log in again.
  6. Right click the port panel and tick &quot;Reconnect when lost&quot;: a device unplugged and plugged in again is opened again with the same settings.
  7. Network links: type into &quot;Port&quot; tcp://HOST:PORT (connects to a TCP server, for example a WiFi serial bridge tcp://192.168.4.1:333), tcp-server://[ADDRESS]:PORT (listens, one peer at a time), udp://HOST:PORT (takes datagrams from that peer only) or udp://:PORT (listens, answers whoever sent last). Network links use no baud rate or other line settings; connecting runs in the background, and when it does not connect within 5 seconds the port panel says why (connection refused, host not found, timed out, port in use and so on).
  8. MQTT: right click the port panel and choose &quot;Publish to MQTT...&quot; to publish what is received to an MQTT broker (mqtt://HOST[:PORT], mqtts:// for TLS); other computers watch by typing mqtt://HOST[:PORT]/torvex/STATION as the port; a watching window never sends to the controller. The password is never written into the settings file. The topics are described in docs/mqtt.md.</translation>
    </message>
    <message>
        <source>二：高级收码
  1. 打开“高级收码”后，接收的数据按帧解析，“收码显示”打开时以 HEX 格式列出每一帧。
  2. 自定义帧格式：0x88 + FUN + LEN + DATA + SUM。FUN 为 0xA1 ~ 0xAA，对应帧 1 ~ 10；LEN 只计 DATA 的字节数（最多 51）；SUM 是从 0x88 到 DATA 最后一个字节所有字节之和的低 8 位。
  3. 请打开用到的帧的“开关”，设置好数据类型后按“保存设置”。
  4. 数据类型有 uint8、int16、uint16、int32、float 五种，多字节数据高字节在前。
  5. 共有 20 个数据存储，每个可以取 10 个帧中任意一帧的 30 个数据位中的任意一个。
  6. 数据帧达到每 2ms 一帧或更快时，请关闭“数据显示”。
  7. 飞控状态帧 FUN = 0xAF，LEN = 0x1C：ACC X/Y/Z、GYRO X/Y/Z、MAG X/Y/Z 九个 int16，然后 ROLL、PITCH（int16，数值 ×100）、YAW（int16，数值 ×10）、电压（uint16，数值 ×100），最后两个保留字节 0x00 0x00，再加 SUM，共 32 字节。
  8. 遥控帧 FUN = 0xAE，LEN = 0x12：THROT、YAW、ROLL、PITCH、AUX1 ~ AUX5 九个 uint16。
  9. 数据量大时只打开需要的显示。已测试：500000 波特率，每 1ms 一帧 32 字节，显示六条波形。
  10. LEN 比格式短的飞控状态帧（小于 0x1C）、遥控帧（小于 0x12）和调试帧（小于 2，NUM 为 7 ~ 12 时小于 3）不是帧：0x88 按噪声显示（88-*-），从下一个字节继续查找，不会用后面的字节凑出错误的数值。LEN 更长的帧照常解析。</source>
        <translation>2: Advanced receive
  1. With &quot;Decode&quot; on, received data is decoded frame by frame; with &quot;Frames&quot; on every frame is listed in HEX.
  2. Custom frame format: 0x88 + FUN + LEN + DATA + SUM. FUN is 0xA1 … 0xAA for frames 1 … 10; LEN counts the DATA bytes only (at most 51); SUM is the low 8 bits of the sum of all bytes from 0x88 to the last DATA byte.
  3. Turn on &quot;On&quot; for each frame you use, set its data types and press &quot;Save&quot;.
  4. There are five data types: uint8, int16, uint16, int32 and float; multi-byte values are sent high byte first.
  5. There are 20 data channels; each can take any of the 30 items of any of the 10 frames.
  6. With a frame every 2 ms or faster, turn &quot;Data display&quot; off.
  7. Flight-status frame FUN = 0xAF, LEN = 0x1C: ACC X/Y/Z, GYRO X/Y/Z, MAG X/Y/Z as nine int16, then ROLL, PITCH (int16, value × 100), YAW (int16, value × 10), voltage (uint16, value × 100), and finally two reserved bytes 0x00 0x00, then SUM: 32 bytes in all.
  8. RC frame FUN = 0xAE, LEN = 0x12: THROT, YAW, ROLL, PITCH, AUX1 … AUX5 as nine uint16.
  9. With much data, turn on only the displays you need. Tested: 500000 baud, a 32-byte frame every 1 ms, six curves drawn.
  10. A flight-status frame (LEN below 0x1C), RC frame (below 0x12) or debug frame (below 2; below 3 for NUM 7 … 12) shorter than its format is no frame: the 0x88 is shown as noise (88-*-) and the search goes on from the next byte, so later bytes never make up wrong values. Longer frames are decoded as usual.</translation>
    </message>
    <message>
        <source>三：波形显示
  1. 共 20 条波形，对应 20 个数据存储；打开“飞控波形”时，前 12 条显示飞控状态帧的数据。
  2. 双击波形区显示或隐藏波形开关（图例），勾选即可显示或隐藏单条波形。
  3. 按住 Ctrl 左键单击波形，显示或隐藏这条波形的数据标签。
  4. 按住左键向右下拖动放大，可以多次放大；向左上拖动恢复。
  5. 按住右键拖动可以移动波形；在坐标轴上拖动可以单独移动该坐标轴。
  6. 在波形页按 F9 打开波形设置（颜色、缩放、线宽、X 轴点数）。</source>
        <translation>3: Waveform
  1. There are 20 curves for the 20 data channels; with &quot;FC wave&quot; on, the first 12 show the flight-status frame&apos;s values.
  2. Double-click the chart to show or hide the curve switches (the legend); tick an entry to show or hide its curve.
  3. Ctrl + left click on a curve shows or hides its data labels.
  4. Drag with the left button towards the bottom right to zoom in, as often as you like; drag towards the top left to go back.
  5. Drag with the right button to move the curves; dragging on an axis moves that axis alone.
  6. On the wave page, F9 opens the wave settings (colours, scale, line width, X-axis points).</translation>
    </message>
    <message>
        <source>四：DEBUG功能
  1. 调试时飞控发回的数值显示在控制栏的“DBUG”页上：6 个指示灯和 6 个数字显示。
  2. 调试帧格式：0x88 + 0xAD + LEN + NUM + DATA + SUM。NUM 为 1 ~ 6 时选择指示灯，DATA 为一个字节，0 为灭，大于 0 为亮（LEN = 2）；NUM 为 7 ~ 12 时选择数字显示 1 ~ 6，DATA 为两个字节的无符号数，高字节在前（LEN = 3）。
  3. 例：88 AD 02 01 01 39 点亮指示灯 1；88 AD 03 07 00 05 44 使数字显示 1 显示 5。</source>
        <translation>4: DEBUG
  1. While debugging, values the controller sends back are shown on the control bar&apos;s &quot;DBUG&quot; sheet: 6 LEDs and 6 number read-outs.
  2. Debug frame format: 0x88 + 0xAD + LEN + NUM + DATA + SUM. NUM 1 … 6 picks an LED, DATA is one byte, 0 off, above 0 on (LEN = 2); NUM 7 … 12 picks number read-out 1 … 6, DATA is two bytes unsigned, high byte first (LEN = 3).
  3. Examples: 88 AD 02 01 01 39 lights LED 1; 88 AD 03 07 00 05 44 makes read-out 1 show 5.</translation>
    </message>
    <message>
        <source>五：键鼠控制
  1. 打开“键鼠控制”后，每 20ms（50Hz）发送一帧控制帧：0x88 + 0xA1 + 0x1C + 九个通道值（各两个字节，高字节在前）+ 十个填充字节 0x88 + SUM，共 32 字节。
  2. 通道值中位 1500，范围 1000 ~ 2000。
  3. 鼠标上下移动控制油门（THROT），左右移动控制航向（YAW）。
  4. W、S 键控制俯仰（PITCH），A、D 键控制横滚（ROLL）。
  5. 数字键 1 ~ 5 控制 AUX1 ~ AUX5，每按一次在 1000、1500、2000 之间切换。
  6. 共九个通道：THROT、YAW、ROLL、PITCH、AUX1 ~ AUX5。</source>
        <translation>5: Keyboard and mouse control
  1. With &quot;Keys&quot; on, a control frame is sent every 20 ms (50 Hz): 0x88 + 0xA1 + 0x1C + nine channel values (two bytes each, high byte first) + ten filler bytes 0x88 + SUM: 32 bytes in all.
  2. Channel values are centred at 1500 and range from 1000 to 2000.
  3. Moving the mouse up and down controls the throttle (THROT), left and right the yaw (YAW).
  4. W and S control the pitch (PITCH), A and D the roll (ROLL).
  5. Number keys 1 … 5 control AUX1 … AUX5: each press steps between 1000, 1500 and 2000.
  6. Nine channels in all: THROT, YAW, ROLL, PITCH, AUX1 … AUX5.</translation>
    </message>
    <message>
        <source>六：录制与回放
  1. 右键单击状态栏的串口面板打开录制与回放菜单。
  2. 按 F7 开始录制：选择文件（默认以日期时间命名，第一次在“文档”文件夹，之后在上一次选择的文件夹），收到和发出的每个字节连同时间写入文件；再按 F7 停止。录制时状态栏最右一格显示文件大小。写文件失败时录制停止并提示一次，串口收发不受影响。
  3. 串口关闭时按 F8 打开录制文件回放：文件在后台读取，状态栏显示“打开”的进度，再按 F8 取消。数据经过和接收完全相同的处理，各显示照常工作，录制中的发送计入 TX。回放时按 F8 暂停或继续；菜单中可选择速度 1×、2×、10× 或最快，或停止回放。状态栏最右一格显示回放的时间和百分比。文件中间损坏时提示损坏的位置，可以回放到损坏处。
  4. 回放时不能打开串口，串口打开时不能回放。
  5. 录制文件也可以用 torvex-replay 离线解码，--csv 可导出波形和飞控数据。</source>
        <translation>6: Recording and replay
  1. Right click the status bar&apos;s port panel for the recording and replay menu.
  2. F7 starts a recording: choose a file (named after the date and time; the first time in the Documents folder, afterwards in the folder chosen last); every byte received and sent is written with its time; F7 again stops. While recording, the status bar&apos;s last panel shows the file&apos;s size. When writing fails the recording stops and says so once; the link goes on unaffected.
  3. With the port closed, F8 opens a recording for replay: the file is read in the background, the status bar shows the opening&apos;s progress, F8 again cancels. The data goes through exactly the processing received data does, every display works as usual, and the recorded sends count into TX. During a replay F8 pauses or resumes; the menu offers the speeds 1×, 2×, 10× or fastest, or stops the replay. The status bar&apos;s last panel shows the replay&apos;s time and percentage. A file damaged in the middle says where, and can be replayed up to the damage.
  4. The port cannot be opened during a replay, and nothing can be replayed while the port is open.
  5. A recording can also be decoded offline with torvex-replay; --csv exports the wave and flight data.</translation>
    </message>
    <message>
        <source>七：波形工具
  1. 在波形区单击右键（不拖动）打开波形菜单；按住右键拖动仍然是平移。
  2. 暂停画面（波形页按空格）：画面停住，数据照常保存；暂停时可以放大、平移、拖动滚动条，再按空格回到最新数据，期间的数据一点不少。暂停期间历史上限不丢弃样本，每条曲线最多存到上限的两倍，之后的新样本不保存，暂停标记会写明。
  3. 光标读数：竖线跟随鼠标，显示该列的 x 和每条显示中的曲线的完整数值。
  4. 导出：显示中的曲线的可见范围或全部历史导出为 CSV，图表导出为 PNG（包括读数框）；导出的是选择菜单项那一刻的画面；导出在后台进行，不影响接收，失败时不会留下写了一半的文件；导出时关闭窗口会询问等待还是停止。
  5. 纵轴范围：适应全部数据（默认）或只适应可见窗口。“重置范围（忽略离群值）”使纵轴恢复自动，并不再计入此刻已保存的离群值（例如一个损坏的浮点数 3.4×10³⁸ 把所有曲线压成直线时），不必清除；离群值仍然保存和导出，之后的新样本照常计入。
  6. 历史上限：每条曲线最多保存的点数，超出时丢弃最旧的样本；菜单中显示历史占用的内存。
  7. 打开“飞控波形”时，图例显示曲线 1 ~ 12 的数据名，例如 Series1 ACC_X。
  8. 滚轮：以鼠标位置为中心缩放横轴；按住 Ctrl 滚动缩放纵轴。</source>
        <translation>7: Wave tools
  1. Right click on the chart (without dragging) for the wave menu; dragging with the right button still moves the curves.
  2. Hold the picture (Space on the wave page): the picture stops while the data is kept; while held you can zoom, move and drag the scroll bar; Space again returns to the newest data, with nothing of it lost. While held, the history limit drops no samples: each curve keeps up to twice the limit, newer samples are then not kept, and the hold mark says so.
  3. Cursor read-out: a vertical line follows the mouse and shows x and the full values of every curve shown in that column.
  4. Export: the visible range or the whole history of the curves shown as CSV, the chart as PNG (read-out box included); the export is of the picture at the moment the menu item was chosen; it runs in the background without holding the receive, and a failure never leaves a half-written file; closing the window during an export asks whether to wait or stop.
  5. Value axis range: fitted to all the data (default) or to the visible window only. &quot;Reset range (ignore outliers)&quot; makes the value axis automatic again and no longer counts the outliers stored so far (for example when one damaged float of 3.4×10³⁸ flattens every curve), without clearing; outliers are still kept and exported, and new samples count as usual.
  6. History limit: the most points kept per curve; beyond it the oldest samples are dropped; the menu shows the memory the history takes.
  7. With &quot;FC wave&quot; on, the legend shows the values&apos; names for curves 1 … 12, for example Series1 ACC_X.
  8. Mouse wheel: zooms the x axis around the mouse; with Ctrl, the value axis.</translation>
    </message>
    <message>
        <source>八：设置文件
  1. 设置在启动时读取一次，关闭窗口时保存一次；最后一行是设置文件的位置。
  2. 设置文件读不了（文件夹、命名管道、循环链接、没有权限）或大于 16 MB 时，启动时提示一次原因，不阻塞窗口；程序用默认设置启动，关闭时不覆盖这个文件。
  3. 保存失败时提示 Unable to write to &lt;路径&gt; 和原因，原文件保持完整。
  4. 保存时先写只有自己可读写的临时文件 SETSAVE.INI.tmp…，再替换原文件；新文件保留原文件的权限、所有者和组（不能保留时保存失败并说明）。保存被强行中断留下的临时文件，下次启动时删除。
  5. 超出对话框范围的数值取最接近的允许值：X轴PointNum（WAVE_PAGENUM）1 ~ 100000，历史上限（WaveHistoryLimit）0 ~ 100000000，缩放系数（Zoom）最大 10⁹。</source>
        <translation>8: Settings file
  1. The settings are read once at start and saved once when the window closes; the last line shows where the settings file is.
  2. When the settings file cannot be read (a folder, a named pipe, a link loop, no permission) or is larger than 16 MB, the start says why once, without holding the window; the program starts with the default settings and does not overwrite that file when it closes.
  3. A failed save says Unable to write to &lt;path&gt; and why; the old file stays whole.
  4. A save first writes a temporary file SETSAVE.INI.tmp… that only you can read and write, then replaces the old file with it; the new file keeps the old one&apos;s permissions, owner and group (a save that cannot keep them fails and says so). A temporary file left by a save that was cut short is removed at the next start.
  5. Values outside a dialog&apos;s ranges take the nearest allowed value: X-axis PointNum (WAVE_PAGENUM) 1 … 100000, history limit (WaveHistoryLimit) 0 … 100000000, scale (Zoom) at most 10⁹.</translation>
    </message>
    <message>
        <source>九：测量（波形菜单，默认关闭）
  1. 时间轴…：横轴按列号（默认）、按固定采样周期（一列 = 2 ms）或按时间通道（飞控的毫秒或微秒计数器，16 位或 32 位，回绕自动接上）。刻度、光标读数、双光标和 CSV 都按所选的时间，CSV 保留列号并增加“t (s)”列。
  2. 双光标 A/B（F5）：单击放 A，Shift+单击放 B，拖动光标线移动；←/→ 移动 A，Shift+←/→ 移动 B，加 Ctrl 一次 10 列。小表显示 Δx、Δt、1/Δt（Hz）和每条曲线在 A、B 的值及 Δy。光标的位置在关闭程序时保存，下次启动回到原处。
  3. 统计（F6）：每条显示中的曲线在可见窗口内（双光标打开时在 A 和 B 之间）的点数、最小、最大、平均、标准差、RMS 和峰峰值；Ctrl+C 或“复制统计”复制为文本。</source>
        <translation>9: Measuring (wave menu, off by default)
  1. Time axis…: the x axis in columns (default), by a fixed sample period (one column = 2 ms) or by a time channel (the controller&apos;s millisecond or microsecond counter, 16 or 32 bits, its wrap joined up). The ticks, the cursor read-out, the two cursors and the CSV follow the chosen time; the CSV keeps the column and adds a &quot;t (s)&quot; column.
  2. Cursors A/B (F5): click places A, Shift+click places B, drag a cursor line to move it; ←/→ moves A, Shift+←/→ moves B, with Ctrl 10 columns at a time. A small table shows Δx, Δt, 1/Δt (Hz) and each curve&apos;s values at A and B and Δy. The cursors&apos; places are saved when the program closes and come back at the next start.
  3. Statistics (F6): for each curve shown, within the visible window (between A and B with the cursors on): the count, minimum, maximum, mean, standard deviation, RMS and peak-to-peak; Ctrl+C or &quot;Copy statistics&quot; copies them as text.</translation>
    </message>
    <message>
        <source>十：频谱与阶跃响应（波形菜单，默认关闭）
  1. 两者都在波形菜单中打开，默认关闭，关闭时不占用处理时间；分析 A/B 光标之间（光标打开时）或可见范围内的数据。
  2. 频谱（F10）：独立窗口显示一条曲线的幅度谱，每秒更新 4 次；需要时间轴（采样周期或时间通道）。可选曲线、窗函数（矩形、汉宁、布莱克曼-哈里斯、平顶）和 dB；幅值已按窗函数校正，幅值为 A 的正弦波显示约 A；最强的 5 个峰值标出频率。
  3. 阶跃响应（F11）：在“阶跃响应”子菜单中选择设定值曲线和响应曲线，用 A/B 光标框住一次阶跃。图上画出阶跃、10 % 与 90 % 点、峰值、±5 % 带和调节时刻，右下角列出延迟（到 50 %）、上升时间（10–90 %）、超调、调节时间（±5 %）和稳态误差；“复制测量结果”复制为文本。
  4. 调整角速度环的练习：torvex-sim --step second:8:0.3 发送自定义帧 2（设定值、响应、毫秒计时），详见使用指南。</source>
        <translation>10: Spectrum and step response (wave menu, off by default)
  1. Both are turned on in the wave menu and are off by default; while off they cost no processing time. They analyse the data between the A/B cursors (with the cursors on) or in the visible range.
  2. Spectrum (F10): a window of its own shows one curve&apos;s amplitude spectrum, updated 4 times a second; it needs a time axis (a sample period or a time channel). Curve, window function (rectangular, Hann, Blackman-Harris, flat top) and dB can be chosen; amplitudes are corrected for the window, so a sine of amplitude A shows about A; the 5 strongest peaks are marked with their frequencies.
  3. Step response (F11): in the &quot;Step response&quot; submenu choose the setpoint curve and the response curve, and frame one step with the A/B cursors. The chart shows the step, the 10 % and 90 % points, the peak, the ±5 % band and the settling moment; the bottom right corner lists the delay (to 50 %), rise time (10–90 %), overshoot, settling time (±5 %) and steady-state error; &quot;Copy measurement&quot; copies them as text.
  4. An exercise in tuning the rate loop: torvex-sim --step second:8:0.3 sends custom frame 2 (setpoint, response, millisecond clock); see the user guide.</translation>
    </message>
    <message>
        <source>十一：绘制打印的数值（文本行，默认关闭）
  1. 在“高级收码”页的收码区单击右键，勾选“接收文本行”：收到的字节同时按文本行（LF、CR LF 或 CR 结尾）读取，帧解析照常进行。菜单中显示已读和跳过的行数。
  2. 一行中用逗号、分号、制表符或空格分隔的数值成为波形的一列：第 k 个数值进入通道 k，最多 20 个，多出的丢弃并提示一次。打开“波形显示”即画出；“数据显示”打开时整行列在显示区。
  3. name:value 或 name=value 给通道命名，同名的值总在同一通道，新名字取下一个没有名字的通道；只有名字的一行（CSV 表头）依次给通道命名。
  4. 数值：十进制、科学计数法、nan、inf、-inf、0x 十六进制整数；不是数值的字段在该通道留空（NaN）。
  5. 含有制表符以外的控制字节（如二进制帧）或超过 4 KiB 的行被跳过并计数，不会只解析一半；行首的二进制帧整帧跳过。
  6. 固件示例：printf(&quot;roll:%.2f pitch:%.2f yaw:%.1f\r\n&quot;, roll, pitch, yaw); 或开机时打印一次 printf(&quot;roll,pitch,yaw\r\n&quot;); 之后 printf(&quot;%.2f,%.2f,%.1f\r\n&quot;, roll, pitch, yaw);
  7. 通道名称也可以自己命名：在“数据设置”上单击右键选择“命名通道 N…”，或在波形菜单的“通道名称”中选择通道。名称最多 32 个字符，保存在设置文件中；图例、读数、表格和导出的 CSV 使用名称。“接收文本行”也在波形菜单中。
  8. 试用：torvex-sim --text names（或 csv、mixed）。</source>
        <translation>11: Plotting printed values (text lines, off by default)
  1. Right click the receive pane of the &quot;Advanced&quot; page and tick &quot;Receive text lines&quot;: the received bytes are also read as text lines (ending in LF, CR LF or CR), and frames are decoded as usual. The menu shows how many lines were read and skipped.
  2. The numbers of a line, separated by commas, semicolons, tabs or spaces, become one column of the wave: the k-th number goes to channel k, at most 20; more are dropped and said once. Turn on &quot;Wave&quot; to draw them; with &quot;Data view&quot; on the whole line is listed in the data pane.
  3. name:value or name=value names a channel; values of one name always go to the same channel, a new name takes the next channel without a name; a line of names only (a CSV header) names the channels in turn.
  4. Numbers: decimal, scientific notation, nan, inf, -inf, 0x hexadecimal integers; a field that is no number leaves its channel empty (NaN).
  5. A line with control bytes other than tab (such as a binary frame) or longer than 4 KiB is skipped and counted, never half read; a binary frame at the start of a line is skipped whole.
  6. Firmware example: printf(&quot;roll:%.2f pitch:%.2f yaw:%.1f\r\n&quot;, roll, pitch, yaw); or print once at start printf(&quot;roll,pitch,yaw\r\n&quot;); and then printf(&quot;%.2f,%.2f,%.1f\r\n&quot;, roll, pitch, yaw);
  7. Channels can also be named by hand: right click &quot;Channels&quot; and choose &quot;Name channel N…&quot;, or choose the channel under &quot;Channel names&quot; in the wave menu. A name has at most 32 characters and is kept in the settings file; the legend, the read-out, the tables and the exported CSV use the names. &quot;Receive text lines&quot; is in the wave menu too.
  8. Try it: torvex-sim --text names (or csv, mixed).</translation>
    </message>
    <message>
        <source>十一：窗口、语言与第一次连接
  1. 窗口可以拉大或最大化，波形区、接收区和飞控状态页随之变大；屏幕放不下窗口时（缩放比例高、屏幕小），页面可以滚动，控制栏和状态栏始终可见。窗口的大小和位置在关闭时保存，下次在原处打开（那块屏幕还在时）。
  2. 语言：右键单击状态栏最右一格，在“语言 / Language”中选择中文或 English。串口关闭时窗口随即以所选语言重建，选择保存在设置文件的 [Torvex] Language。
  3. 第一次连接：收到飞控的数据帧而“高级收码”没有打开时，或波形已打开却没有勾选曲线时，页面下方显示一条提示，设置好后自动消失。飞控状态帧和遥控帧只需要打开“高级收码”；要看它们的波形，再打开“飞控波形”并在图例中勾选曲线。
  4. 串口打开时窗口不能关闭：“打开串口”开关闪烁，状态栏最右一格显示“先关闭串口”。</source>
        <translation>11: The window, the language and a first connection
  1. The window can be made larger or maximised; the chart, the receive panes and the flight page grow with it. On a screen too small for the window (a high scale factor, a small screen) the pages scroll, and the control bar and the status bar always stay in view. The window&apos;s size and place are saved when it closes, and it opens there again (while that screen is still there).
  2. Language: right click the status bar&apos;s last panel and choose 中文 or English under &quot;语言 / Language&quot;. With the port closed the window is built anew in that language at once; the choice is kept in the settings file&apos;s [Torvex] Language.
  3. A first connection: when the controller&apos;s frames arrive while &quot;Decode&quot; is off, or the wave is on with no curve ticked, a note at the bottom of the pages says so, and goes as soon as it is put right. Flight-status and RC frames need only &quot;Decode&quot;; to see them as curves, also turn on &quot;FC wave&quot; and tick the curves in the legend.
  4. While the port is open the window does not close: the &quot;Open port&quot; switch blinks and the status bar&apos;s last panel says &quot;Close the port first&quot;.</translation>
    </message>
    <message>
        <source>十二：功能在哪里
  1. 状态栏的串口栏，右键：断线自动重连、开始/停止录制（F7）、回放（F8）及回放速度。
  2. 状态栏最右一格，右键：语言。
  3. 波形区，右键单击（不拖动）：暂停（空格）、光标读数、导出 CSV/PNG、纵轴范围、历史上限、时间轴、双光标（F5）、统计（F6）、频谱（F10）、阶跃响应（F11）。
  4. 按键：F1 ~ F4 切换页面，F9 波形设置（波形页），F12 帮助。</source>
        <translation>12: Where things are
  1. The status bar&apos;s port panel, right click: reconnect when lost, start/stop recording (F7), replay (F8) and the replay&apos;s speed.
  2. The status bar&apos;s last panel, right click: the language.
  3. The chart, right click (without dragging): hold (Space), cursor read-out, export CSV/PNG, value axis range, history limit, time axis, cursors (F5), statistics (F6), spectrum (F10), step response (F11).
  4. Keys: F1 … F4 choose the page, F9 the wave settings (on the wave page), F12 this help.</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>
设置文件：</source>
        <translation>
Settings file: </translation>
    </message>
</context>
<context>
    <name>torvex::KeyControlPanel</name>
    <message>
        <source>键鼠控制：发送的值</source>
        <translation>Key control: values sent</translation>
    </message>
    <message>
        <source>鼠标上下：油门 THROT，左右：航向 YAW
W / S：俯仰 PITCH，A / D：横滚 ROLL
数字键 1 ~ 5：AUX1 ~ AUX5（1000、1500、2000 轮换）</source>
        <translation>Mouse up/down: throttle THROT, left/right: yaw YAW
W / S: pitch PITCH, A / D: roll ROLL
Number keys 1 … 5: AUX1 … AUX5 (1000, 1500, 2000 in turn)</translation>
    </message>
    <message>
        <source>鼠标原点（屏幕像素）：%1, %2</source>
        <translation>Mouse origin (screen pixels): %1, %2</translation>
    </message>
</context>
<context>
    <name>torvex::LinkTexts</name>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>串口未打开!</source>
        <translation>Port not open!</translation>
    </message>
    <message>
        <source>无可用串口!</source>
        <translation>No port found!</translation>
    </message>
    <message>
        <source>未找到串口适配器</source>
        <translation>No serial adapter found</translation>
    </message>
    <message>
        <source>权限不足</source>
        <translation>No permission</translation>
    </message>
    <message>
        <source>设备不存在</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>设备被占用</source>
        <translation>Device busy</translation>
    </message>
    <message>
        <source>锁文件残留</source>
        <translation>Stale lock file</translation>
    </message>
    <message>
        <source>设置不被支持</source>
        <translation>Setting not supported</translation>
    </message>
    <message>
        <source>打开失败</source>
        <translation>Open failed</translation>
    </message>
    <message>
        <source>串口设备已不在（已拔出，或另一端已关闭）</source>
        <translation>The serial device is gone (unplugged, or closed at the other end)</translation>
    </message>
    <message>
        <source>串口线路不再接收字节（流控制挡住了它，或设备不再读取）；在它恢复之前不再排队发送</source>
        <translation>The serial line is not taking bytes (flow control holds it, or the device stopped reading); nothing more is queued until it moves again</translation>
    </message>
    <message>
        <source>已试过 %1 个端口，没有找到插入的串口适配器（USB 转串口：ttyUSB、ttyACM）。插上适配器后再点“端口号”。</source>
        <translation>Tried %1 ports and found no serial adapter plugged in (USB serial: ttyUSB, ttyACM). Plug one in and click &quot;Port&quot; again.</translation>
    </message>
    <message>
        <source>%1 是已结束的进程 %2 留下的锁文件，串口因此看似被占用，其实没有程序在用它。请以 root 删除它：sudo rm %3</source>
        <translation>%1 is a lock file left by process %2, which has ended: the port looks busy, but no program is using it. Remove it as root: sudo rm %3</translation>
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
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>记住密码 (存于只有本用户可读的文件, 不存于 SETSAVE.INI)</source>
        <translation>Remember the password (in a file only this user can read, never in SETSAVE.INI)</translation>
    </message>
    <message>
        <source>系统证书</source>
        <translation>System certificates</translation>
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
        <translation>Do not verify the broker&apos;s certificate</translation>
    </message>
    <message>
        <source>警告: 不验证证书时, 任何人都可以冒充服务器</source>
        <translation>Warning: without verifying the certificate, anyone can pose as the broker</translation>
    </message>
    <message>
        <source>发布</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>服务器地址无效: %1</source>
        <translation>Invalid broker address: %1</translation>
    </message>
    <message>
        <source>服务器地址里不写站名; 站名写在&quot;站名&quot;里</source>
        <translation>The broker address carries no station; the station goes into &quot;Station&quot;</translation>
    </message>
    <message>
        <source>站名须为 1 到 64 个字符, 不含空格和 / + #</source>
        <translation>A station is 1 to 64 characters, without spaces and / + #</translation>
    </message>
    <message>
        <source>至少选择一项发布内容</source>
        <translation>Choose at least one thing to publish</translation>
    </message>
</context>
<context>
    <name>torvex::Reconnect</name>
    <message>
        <source>等待重新连接</source>
        <translation>Waiting to reconnect</translation>
    </message>
    <message>
        <source>已重新连接 </source>
        <translation>Reconnected </translation>
    </message>
</context>
<context>
    <name>torvex::SendSlotGroup</name>
    <message>
        <source>发送%1</source>
        <translation>Send %1</translation>
    </message>
    <message>
        <source>自动发送</source>
        <translation>Auto-send</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>Interval</translation>
    </message>
</context>
<context>
    <name>torvex::SerialSettingsGroup</name>
    <message>
        <source>网络链接（tcp://、tcp-server://、udp://）不用线路设置</source>
        <translation>A network link (tcp://, tcp-server://, udp://) has no line settings</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>HEX格式收码</source>
        <translation>Receive HEX</translation>
    </message>
    <message>
        <source>CHR格式收码</source>
        <translation>Receive CHR</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>单击查找可用串口</source>
        <translation>Click to find a port that opens</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>流控制</source>
        <translation>Flow</translation>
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
        <translation>MQTT: invalid broker address or station</translation>
    </message>
    <message>
        <source>%1 的密码</source>
        <translation>Password for %1</translation>
    </message>
    <message>
        <source>密码未能保存: %1</source>
        <translation>The password could not be saved: %1</translation>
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
        <translation> [broker certificate not verified]</translation>
    </message>
    <message>
        <source>MQTT: 无法连接服务器 %1, 稍后重试</source>
        <translation>MQTT: cannot connect to %1, trying again later</translation>
    </message>
    <message>
        <source>MQTT: 服务器拒绝登录 (用户名或密码错误)</source>
        <translation>MQTT: the broker refused the login (wrong user or password)</translation>
    </message>
    <message>
        <source>MQTT: 服务器证书未通过验证, 未连接</source>
        <translation>MQTT: the broker&apos;s certificate did not verify, not connected</translation>
    </message>
    <message>
        <source>MQTT: 与服务器的连接断开, 正在重连</source>
        <translation>MQTT: the connection to the broker dropped, reconnecting</translation>
    </message>
    <message>
        <source>%1
%2
丢弃的消息: %3</source>
        <translation>%1
%2
messages dropped: %3</translation>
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
    <name>torvex::StepOverlay</name>
    <message>
        <source>阶跃</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>调节</source>
        <translation>Settled</translation>
    </message>
    <message>
        <source>10–90 %</source>
        <translation>10–90 %</translation>
    </message>
    <message>
        <source>峰值</source>
        <translation>Peak</translation>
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
    <message>
        <source>右键单击（不拖动）：波形菜单（暂停、读数、导出、测量、频谱、阶跃响应）</source>
        <translation>Right click (without dragging): the wave menu (hold, read-out, export, measuring, spectrum, step response)</translation>
    </message>
    <message>
        <source>先关闭串口</source>
        <translation>Close the port first</translation>
    </message>
    <message>
        <source>断线自动重连</source>
        <translation>Reconnect when lost</translation>
    </message>
    <message>
        <source>右键单击：断线自动重连、录制（F7）、回放（F8）</source>
        <translation>Right click: reconnect when lost, record (F7), replay (F8)</translation>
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
<context>
    <name>torvex::TextPane</name>
    <message>
        <source>▼ 新数据</source>
        <translation>▼ New data</translation>
    </message>
    <message>
        <source>有新数据到达；单击回到末尾</source>
        <translation>New data arrived; click to go to the end</translation>
    </message>
</context>
</TS>
