/*
 * Puts the help together from a table of translatable sections, shows it in a read-only dialog and
 * gives its numbered points a hanging indent. helpText() translates and joins the sections; the
 * constructor and setSettingsFile() pass the result to showText(), which replaces the whole
 * document and then formats it paragraph by paragraph. The text carries no markup: a point is
 * recognised by the number at the start of its line, so the table and the pattern in showText()
 * must agree. showInFront() only presents the window and leaves the text alone.
 */
#include "ui/window/help_window.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace torvex {

namespace {

// The help text in sections, each translated whole.
constexpr const char* kSections[] = {
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "欢迎使用串口上位机 Torvex！"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "一：基本收发\n"
        "  1. 发送和接收都可以选择 HEX 格式或字符（CHR）格式。HEX 格式发送时，文本中的十六进制数字两个一组组成一个字节，其他字符只起分隔作用，例如 88 A1 1C。\n"
        "  2. 每个发送区都可以定时发送：勾选“自动发送”，在“间隔”中填写毫秒数，再打开控制栏的“自动发送”开关。注意：间隔短于线路发送数据所需的时间时，发送队列满后的发送会失败（只提示一次，不会阻塞界面，也不会截断数据帧）。\n"
        "  3. 高波特率（如 500000）需要 FT232 或其他支持高波特率的串口芯片。\n"
        "  4. 单击“端口号”会依次尝试各个串口，选中第一个能打开的串口。\n"
        "  5. 串口打不开时，状态栏的串口栏显示原因：权限不足、设备不存在、设备被占用、锁文件残留或设置不被支持，鼠标停在上面可看到系统原文。Linux 上权限不足时，把用户加入 dialout 组后重新登录。\n"
        "  6. 在串口栏上单击右键，勾选“断线自动重连”：设备拔掉后重新插上，自动用原来的参数打开。\n"
        "  7. 网络链接：在端口号中输入 tcp://主机:端口（连接 TCP 服务器，例如 WiFi 串口桥 tcp://192.168.4.1:333）、tcp-server://[地址]:端口（监听，一次只接受一个对端）、udp://主机:端口（只收这个对端的数据报）或 udp://:端口（监听，回复最后发来数据的对端）。网络链接不用波特率等线路设置；连接在后台进行，5 秒内连不上时串口栏显示原因（连接被拒绝、找不到主机、连接超时、端口已被占用等）。\n"
        "  8. MQTT：在串口栏上单击右键，选“发布到 MQTT...”，把收到的数据发布到 MQTT 服务器（mqtt://主机[:端口]，TLS 用 mqtts://）；其他电脑在端口号中输入 mqtt://主机[:端口]/torvex/站名 即可观看，观看的窗口不向飞控发送。密码不写入设置文件。主题格式见 docs/mqtt.md。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "二：高级收码\n"
        "  1. 打开“高级收码”后，接收的数据按帧解析，“收码显示”打开时以 HEX 格式列出每一帧。\n"
        "  2. 自定义帧格式：0x88 + FUN + LEN + DATA + SUM。FUN 为 0xA1 ~ 0xAA，对应帧 1 ~ 10；LEN 只计 DATA 的字节数（最多 51）；SUM 是从 0x88 到 DATA 最后一个字节所有字节之和的低 8 位。\n"
        "  3. 请打开用到的帧的“开关”，设置好数据类型后按“保存设置”。\n"
        "  4. 数据类型有 uint8、int16、uint16、int32、float 五种，多字节数据高字节在前。\n"
        "  5. 共有 20 个数据存储，每个可以取 10 个帧中任意一帧的 30 个数据位中的任意一个。\n"
        "  6. 数据帧达到每 2ms 一帧或更快时，请关闭“数据显示”。\n"
        "  7. 飞控状态帧 FUN = 0xAF，LEN = 0x1C：ACC X/Y/Z、GYRO X/Y/Z、MAG X/Y/Z 九个 int16，然后 ROLL、PITCH（int16，数值 ×100）、YAW（int16，数值 ×10）、电压（uint16，数值 ×100），最后两个保留字节 0x00 0x00，再加 SUM，共 32 字节。\n"
        "  8. 遥控帧 FUN = 0xAE，LEN = 0x12：THROT、YAW、ROLL、PITCH、AUX1 ~ AUX5 九个 uint16。\n"
        "  9. 数据量大时只打开需要的显示。已测试：500000 波特率，每 1ms 一帧 32 字节，显示六条波形。\n"
        "  10. LEN 比格式短的飞控状态帧（小于 0x1C）、遥控帧（小于 0x12）和调试帧（小于 2，NUM 为 7 ~ 12 时小于 3）不是帧：0x88 按噪声显示（88-*-），从下一个字节继续查找，不会用后面的字节凑出错误的数值。LEN 更长的帧照常解析。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "三：波形显示\n"
        "  1. 共 20 条波形，对应 20 个数据存储；打开“飞控波形”时，前 12 条显示飞控状态帧的数据。\n"
        "  2. 双击波形区显示或隐藏波形开关（图例），勾选即可显示或隐藏单条波形。\n"
        "  3. 按住 Ctrl 左键单击波形，显示或隐藏这条波形的数据标签。\n"
        "  4. 按住左键向右下拖动放大，可以多次放大；向左上拖动恢复。\n"
        "  5. 按住右键拖动可以移动波形；在坐标轴上拖动可以单独移动该坐标轴。\n"
        "  6. 在波形页按 F9 打开波形设置（颜色、缩放、线宽、X 轴点数）。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "四：DEBUG功能\n"
        "  1. 调试时飞控发回的数值显示在控制栏的“DBUG”页上：6 个指示灯和 6 个数字显示。\n"
        "  2. 调试帧格式：0x88 + 0xAD + LEN + NUM + DATA + SUM。NUM 为 1 ~ 6 时选择指示灯，DATA 为一个字节，0 为灭，大于 0 为亮（LEN = 2）；NUM 为 7 ~ 12 时选择数字显示 1 ~ 6，DATA 为两个字节的无符号数，高字节在前（LEN = 3）。\n"
        "  3. 例：88 AD 02 01 01 39 点亮指示灯 1；88 AD 03 07 00 05 44 使数字显示 1 显示 5。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "五：键鼠控制\n"
        "  1. 打开“键鼠控制”后，每 20ms（50Hz）发送一帧控制帧：0x88 + 0xA1 + 0x1C + 九个通道值（各两个字节，高字节在前）+ 十个填充字节 0x88 + SUM，共 32 字节。\n"
        "  2. 通道值中位 1500，范围 1000 ~ 2000。\n"
        "  3. 鼠标上下移动控制油门（THROT），左右移动控制航向（YAW）。\n"
        "  4. W、S 键控制俯仰（PITCH），A、D 键控制横滚（ROLL）。\n"
        "  5. 数字键 1 ~ 5 控制 AUX1 ~ AUX5，每按一次在 1000、1500、2000 之间切换。\n"
        "  6. 共九个通道：THROT、YAW、ROLL、PITCH、AUX1 ~ AUX5。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "六：录制与回放\n"
        "  1. 右键单击状态栏的串口面板打开录制与回放菜单。\n"
        "  2. 按 F7 开始录制：选择文件（默认以日期时间命名，第一次在“文档”文件夹，之后在上一次选择的文件夹），收到和发出的每个字节连同时间写入文件；再按 F7 停止。录制时状态栏最右一格显示文件大小。写文件失败时录制停止并提示一次，串口收发不受影响。\n"
        "  3. 串口关闭时按 F8 打开录制文件回放：文件在后台读取，状态栏显示“打开”的进度，再按 F8 取消。数据经过和接收完全相同的处理，各显示照常工作，录制中的发送计入 TX。回放时按 F8 暂停或继续；菜单中可选择速度 1×、2×、10× 或最快，或停止回放。状态栏最右一格显示回放的时间和百分比。文件中间损坏时提示损坏的位置，可以回放到损坏处。\n"
        "  4. 回放时不能打开串口，串口打开时不能回放。\n"
        "  5. 录制文件也可以用 torvex-replay 离线解码，--csv 可导出波形和飞控数据。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "七：波形工具\n"
        "  1. 在波形区单击右键（不拖动）打开波形菜单；按住右键拖动仍然是平移。\n"
        "  2. 暂停画面（波形页按空格）：画面停住，数据照常保存；暂停时可以放大、平移、拖动滚动条，再按空格回到最新数据，期间的数据一点不少。暂停期间历史上限不丢弃样本，每条曲线最多存到上限的两倍，之后的新样本不保存，暂停标记会写明。\n"
        "  3. 光标读数：竖线跟随鼠标，显示该列的 x 和每条显示中的曲线的完整数值。\n"
        "  4. 导出：显示中的曲线的可见范围或全部历史导出为 CSV，图表导出为 PNG（包括读数框）；导出的是选择菜单项那一刻的画面；导出在后台进行，不影响接收，失败时不会留下写了一半的文件；导出时关闭窗口会询问等待还是停止。\n"
        "  5. 纵轴范围：适应全部数据（默认）或只适应可见窗口。“重置范围（忽略离群值）”使纵轴恢复自动，并不再计入此刻已保存的离群值（例如一个损坏的浮点数 3.4×10³⁸ 把所有曲线压成直线时），不必清除；离群值仍然保存和导出，之后的新样本照常计入。\n"
        "  6. 历史上限：每条曲线最多保存的点数，超出时丢弃最旧的样本；菜单中显示历史占用的内存。\n"
        "  7. 打开“飞控波形”时，图例显示曲线 1 ~ 12 的数据名，例如 Series1 ACC_X。\n"
        "  8. 滚轮：以鼠标位置为中心缩放横轴；按住 Ctrl 滚动缩放纵轴。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "八：设置文件\n"
        "  1. 设置在启动时读取一次，关闭窗口时保存一次；最后一行是设置文件的位置。\n"
        "  2. 设置文件读不了（文件夹、命名管道、循环链接、没有权限）或大于 16 MB 时，启动时提示一次原因，不阻塞窗口；程序用默认设置启动，关闭时不覆盖这个文件。\n"
        "  3. 保存失败时提示 Unable to write to <路径> 和原因，原文件保持完整。\n"
        "  4. 保存时先写只有自己可读写的临时文件 SETSAVE.INI.tmp…，再替换原文件；新文件保留原文件的权限、所有者和组（不能保留时保存失败并说明）。保存被强行中断留下的临时文件，下次启动时删除。\n"
        "  5. 超出对话框范围的数值取最接近的允许值：X轴PointNum（WAVE_PAGENUM）1 ~ 100000，历史上限（WaveHistoryLimit）0 ~ 100000000，缩放系数（Zoom）最大 10⁹。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "九：测量（波形菜单，默认关闭）\n"
        "  1. 时间轴…：横轴按列号（默认）、按固定采样周期（一列 = 2 ms）或按时间通道（飞控的毫秒或微秒计数器，16 位或 32 位，回绕自动接上）。刻度、光标读数、双光标和 CSV 都按所选的时间，CSV 保留列号并增加“t (s)”列。\n"
        "  2. 双光标 A/B（F5）：单击放 A，Shift+单击放 B，拖动光标线移动；←/→ 移动 A，Shift+←/→ 移动 B，加 Ctrl 一次 10 列。小表显示 Δx、Δt、1/Δt（Hz）和每条曲线在 A、B 的值及 Δy。光标的位置在关闭程序时保存，下次启动回到原处。\n"
        "  3. 统计（F6）：每条显示中的曲线在可见窗口内（双光标打开时在 A 和 B 之间）的点数、最小、最大、平均、标准差、RMS 和峰峰值；Ctrl+C 或“复制统计”复制为文本。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "十：频谱与阶跃响应（波形菜单，默认关闭）\n"
        "  1. 两者都在波形菜单中打开，默认关闭，关闭时不占用处理时间；分析 A/B 光标之间（光标打开时）或可见范围内的数据。\n"
        "  2. 频谱（F10）：独立窗口显示一条曲线的幅度谱，每秒更新 4 次；需要时间轴（采样周期或时间通道）。可选曲线、窗函数（矩形、汉宁、布莱克曼-哈里斯、平顶）和 dB；幅值已按窗函数校正，幅值为 A 的正弦波显示约 A；最强的 5 个峰值标出频率。\n"
        "  3. 阶跃响应（F11）：在“阶跃响应”子菜单中选择设定值曲线和响应曲线，用 A/B 光标框住一次阶跃。图上画出阶跃、10 % 与 90 % 点、峰值、±5 % 带和调节时刻，右下角列出延迟（到 50 %）、上升时间（10–90 %）、超调、调节时间（±5 %）和稳态误差；“复制测量结果”复制为文本。\n"
        "  4. 调整角速度环的练习：torvex-sim --step second:8:0.3 发送自定义帧 2（设定值、响应、毫秒计时），详见使用指南。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "十一：绘制打印的数值（文本行，默认关闭）\n"
        "  1. 在“高级收码”页的收码区单击右键，勾选“接收文本行”：收到的字节同时按文本行（LF、CR LF 或 CR 结尾）读取，帧解析照常进行。菜单中显示已读和跳过的行数。\n"
        "  2. 一行中用逗号、分号、制表符或空格分隔的数值成为波形的一列：第 k 个数值进入通道 k，最多 20 个，多出的丢弃并提示一次。打开“波形显示”即画出；“数据显示”打开时整行列在显示区。\n"
        "  3. name:value 或 name=value 给通道命名，同名的值总在同一通道，新名字取下一个没有名字的通道；只有名字的一行（CSV 表头）依次给通道命名。\n"
        "  4. 数值：十进制、科学计数法、nan、inf、-inf、0x 十六进制整数；不是数值的字段在该通道留空（NaN）。\n"
        "  5. 含有制表符以外的控制字节（如二进制帧）或超过 4 KiB 的行被跳过并计数，不会只解析一半；行首的二进制帧整帧跳过。\n"
        "  6. 固件示例：printf(\"roll:%.2f pitch:%.2f yaw:%.1f\\r\\n\", roll, pitch, yaw); 或开机时打印一次 printf(\"roll,pitch,yaw\\r\\n\"); 之后 printf(\"%.2f,%.2f,%.1f\\r\\n\", roll, pitch, yaw);\n"
        "  7. 通道名称也可以自己命名：在“数据设置”上单击右键选择“命名通道 N…”，或在波形菜单的“通道名称”中选择通道。名称最多 32 个字符，保存在设置文件中；图例、读数、表格和导出的 CSV 使用名称。“接收文本行”也在波形菜单中。\n"
        "  8. 试用：torvex-sim --text names（或 csv、mixed）。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "十一：窗口、语言与第一次连接\n"
        "  1. 窗口可以拉大或最大化，波形区、接收区和飞控状态页随之变大；屏幕放不下窗口时（缩放比例高、屏幕小），页面可以滚动，控制栏和状态栏始终可见。窗口的大小和位置在关闭时保存，下次在原处打开（那块屏幕还在时）。\n"
        "  2. 语言：右键单击状态栏最右一格，在“语言 / Language”中选择中文或 English。串口关闭时窗口随即以所选语言重建，选择保存在设置文件的 [Torvex] Language。\n"
        "  3. 第一次连接：收到飞控的数据帧而“高级收码”没有打开时，或波形已打开却没有勾选曲线时，页面下方显示一条提示，设置好后自动消失。飞控状态帧和遥控帧只需要打开“高级收码”；要看它们的波形，再打开“飞控波形”并在图例中勾选曲线。\n"
        "  4. 串口打开时窗口不能关闭：“打开串口”开关闪烁，状态栏最右一格显示“先关闭串口”。"),
    QT_TRANSLATE_NOOP("torvex::HelpWindow",
        "十二：功能在哪里\n"
        "  1. 状态栏的串口栏，右键：断线自动重连、开始/停止录制（F7）、回放（F8）及回放速度。\n"
        "  2. 状态栏最右一格，右键：语言。\n"
        "  3. 波形区，右键单击（不拖动）：暂停（空格）、光标读数、导出 CSV/PNG、纵轴范围、历史上限、时间轴、双光标（F5）、统计（F6）、频谱（F10）、阶跃响应（F11）。\n"
        "  4. 按键：F1 ~ F4 切换页面，F9 波形设置（波形页），F12 帮助。"),
};

} // namespace

// The table holds only the marked source texts; they are translated on each call, so the result
// follows the translator installed at that moment. A whole section is the key of its translation:
// after a change to even one character of it the lookup no longer matches, and translate() returns
// the source text until the translation is updated too.
QString helpText() {
    QStringList sections;
    for (const char* section : kSections)
        sections << QCoreApplication::translate("torvex::HelpWindow", section);
    // Two line breaks leave one empty line between sections, with none before the first. The
    // single break at the end closes the last line, so text added by a caller starts on a line of
    // its own.
    return sections.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm_help");
    setWindowTitle(tr("帮助"));
    // The size cannot be changed by the operator; whatever does not fit is reached by scrolling.
    setFixedSize(612, 502);
    m_text = new QTextEdit(this);
    m_text->setObjectName("RichEdit_help");
    // setReadOnly() sets the interaction flags itself, so it has to come before the call below;
    // the other way round it would take the keyboard flag away again.
    m_text->setReadOnly(true);
    // Read-only, but the keys still move through it: Ctrl+Home, Ctrl+End,
    // the page keys.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With the bar in place from the start, the width for wrapping does not depend on the length
    // of the text.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Needs m_text, so it comes after the editor is created. The help is complete from here on
    // except for the settings path, which setSettingsFile() adds.
    showText(helpText());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
}

void HelpWindow::setSettingsFile(const QString& path) {
    // The text is built anew instead of appended to, so a second call replaces the earlier path.
    // The path is joined with + and not put in through arg(), so percent signs in it have no
    // special meaning. The break at the end of helpText() and the one before the caption together
    // leave an empty line above the path.
    showText(helpText() + tr("\n设置文件：") + path + "\n");
}

// A numbered point that wraps goes on under its own text, not under its
// number: each such paragraph hangs from the width of its "  1. ".
void HelpWindow::showText(const QString& text) {
    // Drops the old text together with its paragraph formats and makes one block of each line, so
    // the indents have to be set again after it.
    m_text->setPlainText(text);
    // Matches optional spaces, digits, a dot and at least one space: "  1. " and "  10. " fit,
    // while a section title such as "一：基本收发" does not, nor does a line starting with "3.3".
    // Static, so the pattern is built only once.
    static const QRegularExpression numbered(QStringLiteral("^\\s*\\d+\\.\\s+"));
    // Measured with the font the text has now; if the font changes later, the indents follow only
    // after another showText().
    const QFontMetricsF metrics(m_text->font());
    QTextCursor cursor(m_text->document());
    // Groups all format changes into one edit, so the document is not updated for each paragraph.
    // It must be closed by endEditBlock(), so the loop should not gain an early return.
    cursor.beginEditBlock();
    // Only formats change inside the loop, never the text, so the number and order of the blocks
    // stay the same while next() walks through them.
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch match = numbered.match(block.text());
        if (!match.hasMatch())
            continue;
        // The match includes the spaces before and after the number, and the advance counts them,
        // so this is exactly where the point's own text begins. If a space and a dot take 4 pixels
        // and a digit 8, "  1. " gives 24 and "  10. " gives 32.
        const qreal hang = metrics.horizontalAdvance(match.captured());
        // Starts from a copy of the block's format, so its other properties are kept.
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(hang);
        // The text indent applies to the first line only and cancels the margin there: with 24,
        // the number starts at 24 - 24 = 0 and the wrapped lines at 24.
        format.setTextIndent(-hang);
        // Moving the cursor this way leaves no selection, so the format is applied to this one
        // block.
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// show() changes nothing for a window that is already open, perhaps behind another; raise() brings
// it to the top and activateWindow() asks for the keyboard focus.
void HelpWindow::showInFront() {
    show();
    raise();
    activateWindow();
}

} // namespace torvex
