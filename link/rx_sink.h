#pragma once
// Where the decoders put what does not go into the shared state: wave samples
// and the debug indicators, which the window drives at once.

namespace torvex {

class RxSink {
public:
    virtual ~RxSink() = default;
    // series 1 … 20
    virtual void addSample(int series, double x, double y) = 0;
    // index 1 … 6
    virtual void setDebugLed(int index, bool on) = 0;
    virtual void setDebugNumber(int index, int value) = 0;
};

// A sink for runs that show nothing.
class NullSink final : public RxSink {
public:
    void addSample(int, double, double) override {}
    void setDebugLed(int, bool) override {}
    void setDebugNumber(int, int) override {}
};

} // namespace torvex
