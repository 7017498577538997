#pragma once
// The window's switches that the receive pipeline reads, copied once per tick.

namespace torvex {

struct RxSwitches {
    bool basicEcho = false;          // swc_rxtx1 "基本收码"
    bool charMode = false;           // rdb_commrx1chr "CHR格式收码"
    bool advancedReceive = false;    // swc_rx2 "高级收码"
    bool sumCheck = true;            // swc_datasumcheck "数据校验"
    bool frameTraces = false;        // swc_rxshow "收码显示"
    bool dataShow = false;           // swc_datashow "数据显示"
    int dataShowChannel = 0;         // TabControl_datanum.TabIndex
    bool advancedPageShown = false;  // the " 高级收码" page is the one shown
    bool waveShow = false;           // swc_waveshow "波形显示"
    bool flightWaveShow = false;     // swc_flywaveshow "飞控波形"
    bool fixedFrameTraces = false;   // swc_fixframeshow "功能帧显示"
    bool textLines = false;          // the received bytes are also read as printed text lines
};

} // namespace torvex
