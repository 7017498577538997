#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace torvex {

// The discrete Fourier transform of real samples and its inverse, with the
// plan kept for the last size, since the estimates transform many windows of
// one length. Values of any finite size come back finite: the samples are
// scaled into the transform's single-precision range and back.
class RealTransform {
public:
    RealTransform();
    ~RealTransform();
    RealTransform(const RealTransform&) = delete;
    RealTransform& operator=(const RealTransform&) = delete;

    // A length the transform handles fast, at least n.
    [[nodiscard]] static std::size_t fastSize(std::size_t n);

    // size / 2 + 1 bins of `samples` padded with zeros to `size` (even).
    void forward(std::span<const double> samples, std::size_t size,
                 std::vector<std::complex<double>>& bins);
    // The `size` real samples whose transform is `bins` (size / 2 + 1 of them),
    // divided by size so that inverse(forward(x)) is x.
    void inverse(std::span<const std::complex<double>> bins, std::size_t size,
                 std::vector<double>& samples);

private:
    struct Plans;
    std::unique_ptr<Plans> m_plans;
};

} // namespace torvex
