#include <gtest/gtest.h>

#include <string>

#include "serial/output_queue.h"

namespace torvex {
namespace {

using Result = OutputQueue::Result;

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> drain(OutputQueue& queue) {
    std::vector<std::string> out;
    while (!queue.empty()) {
        const auto front = queue.front();
        out.emplace_back(front.begin(), front.end());
        queue.pop();
    }
    return out;
}

TEST(OutputQueue, TakesWholeMessagesUpToItsCapacityAndRefusesTheRest) {
    OutputQueue queue(10);
    EXPECT_EQ(queue.push(bytes("abcd")), Result::Queued);
    EXPECT_EQ(queue.push(bytes("efghij")), Result::Queued); // exactly full
    EXPECT_EQ(queue.push(bytes("k")), Result::Full);
    EXPECT_EQ(queue.size(), 10u);
    queue.pop();
    EXPECT_EQ(queue.push(bytes("klmnop")), Result::Full); // 6 + 6 > 10: nothing of it
    EXPECT_EQ(queue.push(bytes("klmn")), Result::Queued);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"efghij", "klmn"}));
    EXPECT_EQ(queue.size(), 0u);

    // A message longer than the whole queue goes alone, into an empty queue.
    EXPECT_EQ(queue.push(bytes("0123456789ABCDEF")), Result::Queued);
    EXPECT_EQ(queue.push(bytes("x")), Result::Full);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"0123456789ABCDEF"}));
}

TEST(OutputQueue, TheNewestControlFrameTakesThePlaceOfTheWaitingOne) {
    OutputQueue queue(12);
    EXPECT_EQ(queue.push(bytes("s1")), Result::Queued);
    EXPECT_EQ(queue.pushLatest(bytes("F1")), Result::Queued);
    EXPECT_EQ(queue.push(bytes("s2")), Result::Queued);
    EXPECT_EQ(queue.pushLatest(bytes("F2")), Result::Replaced);
    EXPECT_EQ(queue.pushLatest(bytes("F3")), Result::Replaced);
    EXPECT_EQ(queue.size(), 6u);
    // In its place: the send text queued after the first frame still follows it.
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"s1", "F3", "s2"}));

    // Once the waiting one has gone, the next frame queues again.
    EXPECT_EQ(queue.pushLatest(bytes("F4")), Result::Queued);
    queue.pop();
    EXPECT_EQ(queue.pushLatest(bytes("F5")), Result::Queued);

    // A full queue still lets a frame replace one of the same size.
    EXPECT_EQ(queue.push(bytes("0123456789")), Result::Queued);
    EXPECT_EQ(queue.pushLatest(bytes("F6")), Result::Replaced);
    EXPECT_EQ(queue.pushLatest(bytes("F6+more")), Result::Full);
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"F6", "0123456789"}));
}

} // namespace
} // namespace torvex
