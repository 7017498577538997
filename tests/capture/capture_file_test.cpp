// The capture file read back as written, however it was cut off, and told
// apart from files that are not captures.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

#include "capture/capture_reader.h"
#include "capture/capture_writer.h"
#ifndef _WIN32
#include "tests/support/file_size_limit.h"
#endif

namespace torvex {
namespace {

// One record as a test wants it written and expects it back; timeUs counts microseconds from the
// start of the recording.
struct Written {
    Direction direction;
    std::uint64_t timeUs;
    std::vector<std::uint8_t> bytes;
};

// Gives each test an own folder, named after the process and the test, so that test processes
// running side by side do not share files. SetUp clears what an earlier run with the same process
// number may have left; TearDown removes the folder again.
class CaptureFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("torvex_capture_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The records cover limits as well as plain data: two share the time 40 000, one carries all
    // 256 byte values, and the last time, 5 000 000 000 µs, does not fit into 32 bits. The
    // payloads are 3, 2, 256 and 1 bytes long, and offsets in the tests below rely on the first
    // two lengths.
    static std::vector<Written> sampleRecords() {
        std::vector<std::uint8_t> everyByte(256);
        std::iota(everyByte.begin(), everyByte.end(), 0);
        return {{Direction::Received, 0, {0x88, 0xAF, 0x1C}},
                {Direction::Sent, 40'000, {0x88, 0xA1}},
                {Direction::Received, 40'000, everyByte},
                {Direction::Received, 5'000'000'000ULL, {0x00}}};
    }

    // Writes the records through CaptureWriter and closes the file before returning, so callers
    // read the finished file. The default settings text is 28 bytes long; tests that add 28 to
    // kCaptureHeaderFixedSize to find the first record depend on that length.
    std::filesystem::path write(const std::vector<Written>& records,
                                const std::string& settings = "/dev/ttyUSB0:500000:None:8:1") {
        const auto path = folder / "a.tvcap";
        std::string error;
        auto writer = CaptureWriter::create(path, {1'765'000'000'000'000ULL, settings}, error);
        EXPECT_TRUE(writer) << error;
        for (const Written& r : records)
            writer->append(r.direction, r.timeUs, r.bytes);
        EXPECT_TRUE(writer->close());
        return path;
    }

    // Binary mode and the stream buffer iterators keep line ends and white space as they are, so
    // the offsets computed in the tests match the file.
    static std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The size check must come first and must be an ASSERT: it leaves the helper before the loop
    // can index past the records that were read. The payload is copied into a vector so that it
    // compares by content.
    static void expectRecords(const CaptureFile& file, const std::vector<Written>& expected) {
        ASSERT_EQ(file.records.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const CaptureRecord& r = file.records[i];
            EXPECT_EQ(r.direction, expected[i].direction) << i;
            EXPECT_EQ(r.timeUs, expected[i].timeUs) << i;
            const auto bytes = file.recordBytes(r);
            EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected[i].bytes)
                << i;
        }
    }
};

TEST_F(CaptureFileTest, ReadsBackTheHeaderAndEveryRecordInOrder) {
    const auto records = sampleRecords();
    const auto path = write(records, "/dev/ttyUSB0:500000:None:8:1 端口");
    const CaptureFile file = readCaptureFile(path);
    EXPECT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_EQ(file.header.startUnixUs, 1'765'000'000'000'000ULL);
    EXPECT_EQ(file.header.settingsText, "/dev/ttyUSB0:500000:None:8:1 端口");
    expectRecords(file, records);
    // The first record is at time 0 and the last at 5 000 000 000, which is the duration.
    EXPECT_EQ(file.durationUs(), 5'000'000'000ULL);
    // With nothing wrong in the file, problemOffset is its end.
    EXPECT_EQ(file.problemOffset, std::filesystem::file_size(path));
}

TEST_F(CaptureFileTest, AnEmptyWriteLeavesNoRecordAndTheSizeCountsWhatIsPending) {
    std::string error;
    auto writer = CaptureWriter::create(folder / "b.tvcap", {0, "x"}, error);
    ASSERT_TRUE(writer);
    // The settings text "x" adds one byte to the fixed part of the header.
    const std::uint64_t headerSize = writer->size();
    EXPECT_EQ(headerSize, kCaptureHeaderFixedSize + 1);
    writer->append(Direction::Received, 1, {});
    EXPECT_EQ(writer->size(), headerSize);
    const std::uint8_t byte = 7;
    writer->append(Direction::Sent, 2, {&byte, 1});
    // Nothing has been flushed or closed yet, so this size includes the head and the one byte
    // still held by the writer.
    EXPECT_EQ(writer->size(), headerSize + kCaptureRecordHeadSize + 1);
    ASSERT_TRUE(writer->close());
    const CaptureFile file = readCaptureFile(folder / "b.tvcap");
    EXPECT_EQ(file.status, CaptureStatus::Complete);
    EXPECT_EQ(file.records.size(), 1u);
}

// Power lost or the disk full at any byte: every record before the cut opens.
TEST_F(CaptureFileTest, AFileCutAtAnyByteOpensUpToItsLastWholeRecord) {
    const auto records = sampleRecords();
    const std::vector<std::uint8_t> whole = fileBytes(write(records));
    // Taken by subtraction from the real file, so it holds for the settings text that was written,
    // whatever its length.
    const std::size_t headerSize = whole.size() - [&] {
        std::size_t n = 0;
        for (const Written& r : records)
            n += kCaptureRecordHeadSize + r.bytes.size();
        return n;
    }();
    std::vector<std::size_t> recordEnds;
    std::size_t at = headerSize;
    // Adds before storing, so each entry is the offset just past its record, and the last one
    // equals the file size.
    for (const Written& r : records)
        recordEnds.push_back(at += kCaptureRecordHeadSize + r.bytes.size());

    // Runs up to and including the full length, so the uncut file is checked by the same rules.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        const CaptureFile file =
            parseCapture({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
        // No bytes at all is a status of its own, apart from a header that was begun and not
        // finished.
        if (cut == 0) {
            EXPECT_EQ(file.status, CaptureStatus::Empty);
            continue;
        }
        if (cut < headerSize) {
            EXPECT_EQ(file.status, CaptureStatus::Damaged) << cut;
            EXPECT_FALSE(file.usable());
            continue;
        }
        // upper_bound counts the ends that are at or before the cut, so a cut exactly on the
        // second end gives 2 whole records, and one byte less gives 1.
        const auto wholeRecords = static_cast<std::size_t>(
            std::upper_bound(recordEnds.begin(), recordEnds.end(), cut) - recordEnds.begin());
        // A cut between two records leaves nothing that shows it: the bytes are those of a
        // shorter, finished capture. Such a file has to read as Complete, also when it holds the
        // header alone.
        const bool onABoundary =
            cut == headerSize || (wholeRecords > 0 && recordEnds[wholeRecords - 1] == cut);
        EXPECT_EQ(file.status, onABoundary ? CaptureStatus::Complete : CaptureStatus::Cut) << cut;
        EXPECT_TRUE(file.usable());
        expectRecords(
            file, {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(wholeRecords)});
    }
}

TEST_F(CaptureFileTest, ZerosWhereACrashCutTheLastWriteCountAsTheCut) {
    const auto records = sampleRecords();
    std::vector<std::uint8_t> bytes = fileBytes(write(records));
    // Read as a record, the zeros would be a head with time 0, earlier than the last record, and
    // no payload. They must count as an end that was never filled, not as damage, and must not
    // cost the last real record.
    bytes.resize(bytes.size() + 4096, 0);
    const CaptureFile file = parseCapture(bytes);
    EXPECT_EQ(file.status, CaptureStatus::Cut);
    expectRecords(file, records);
}

TEST_F(CaptureFileTest, ForeignDamagedAndNewerFilesAreToldApart) {
    const std::vector<std::uint8_t> whole = fileBytes(write(sampleRecords()));
    // 28 is the length of the default settings text in write().
    const std::size_t firstRecord = kCaptureHeaderFixedSize + 28;
    // Works on a fresh copy, so every row that uses it differs from the valid file in one byte.
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        auto bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    // The 3 here and the 2 below are the payload lengths of the first two sample records.
    const auto secondRecord = firstRecord + kCaptureRecordHeadSize + 3;
    const auto thirdRecord = secondRecord + kCaptureRecordHeadSize + 2;
    const std::string text = "88 AF 1C\r\n";
    // The offsets in the rows show the layout: the version is at 8, the settings length at 10 and
    // the recording end at 20. In a record the direction follows eight bytes of time, and the
    // length starts at 9. The numbers have their low byte first, so 0xFF at offset 11 turns the
    // length 28 into 65 308, and 0x10 at byte 3 of a time adds 268 435 456 µs, which puts the
    // second record after the third.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        CaptureStatus status;
        std::size_t offset;  // where the damage is said to begin
        std::size_t records; // that replay before it
    } cases[] = {
        {"raw frames", {0x88, 0xAF, 0x1C, 0x00, 0x01}, CaptureStatus::Foreign, 0, 0},
        {"a text file", {text.begin(), text.end()}, CaptureStatus::Foreign, 0, 0},
        {"magic of another format", changed(1, 'X'), CaptureStatus::Foreign, 0, 0},
        {"a later version", changed(8, 3), CaptureStatus::NewVersion, 8, 0},
        {"version 0", changed(8, 0), CaptureStatus::Damaged, 8, 0},
        // The length field is wrong, not the end of the file.
        {"settings text longer than the file", changed(11, 0xFF), CaptureStatus::Damaged, 10, 0},
        {"no recording end", changed(20, 7), CaptureStatus::Damaged, 20, 0},
        // A head that makes no sense: the length of the record before it is
        // as likely wrong, so that record is left out too.
        {"no such direction", changed(secondRecord + 8, 9), CaptureStatus::Damaged, firstRecord, 0},
        // 40 000 µs with a high byte set: later than the record after it
        {"time running backwards", changed(secondRecord + 3, 0x10), CaptureStatus::Damaged,
         secondRecord, 1},
        // A time whose top byte flipped: a replay would sit at 0 % for ever.
        {"a time years later", changed(thirdRecord + 6, 0x01), CaptureStatus::Damaged, secondRecord,
         1},
        // A head whose direction and time fit: its length alone is the damage.
        {"a record of no bytes", changed(secondRecord + 9, 0), CaptureStatus::Damaged, secondRecord,
         1},
        {"a length past any record", changed(secondRecord + 11, 0x40), CaptureStatus::Damaged,
         secondRecord, 1},
    };
    const auto records = sampleRecords();
    for (const auto& c : cases) {
        const CaptureFile file = parseCapture(c.bytes);
        EXPECT_EQ(file.status, c.status) << c.what;
        // For a foreign file the status is all that is checked; the zeros in those rows only fill
        // the table.
        if (c.status == CaptureStatus::Foreign)
            continue;
        EXPECT_EQ(file.problemOffset, c.offset) << c.what;
        expectRecords(file,
                      {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(c.records)});
    }
}

// One flipped bit in a record's length in the middle of a long recording: the
// replay stops there, not silently at the next plausible end, and everything
// before it is there. A real cut at the end still opens as a cut.
TEST_F(CaptureFileTest, ABitFlippedInALengthMidFileIsDamageThereAndACutAtTheEndIsACut) {
    // Four hundred records, 40 ms apart, with payloads of 100 to 149 bytes. Each payload repeats a
    // single value, so a head looked for at a wrong offset usually lands in bytes that are all
    // alike.
    std::vector<Written> records;
    for (int i = 0; i < 400; ++i)
        records.push_back({i % 5 == 4 ? Direction::Sent : Direction::Received,
                           static_cast<std::uint64_t>(i) * 40'000,
                           std::vector<std::uint8_t>(100 + i % 50, static_cast<std::uint8_t>(i))});
    const std::vector<std::uint8_t> whole = fileBytes(write(records));
    std::vector<std::size_t> starts;
    std::size_t at = kCaptureHeaderFixedSize + 28;
    for (const Written& r : records) {
        // Stored before the record is added, so these are starts, where the test above keeps ends.
        starts.push_back(at);
        at += kCaptureRecordHeadSize + r.bytes.size();
    }
    // Record 398 is the last but one. A longer length there can run past the end of the file, yet
    // it must be reported as damage and not pass as a cut.
    for (const std::size_t flipped : {40, 200, 398}) {
        for (int bit = 0; bit < 32; ++bit) {
            auto bytes = whole;
            // The length is four bytes at offset 9 of the record, lowest first: bit 10 is bit 2 of
            // the second byte. Record 40 holds 140 bytes, so flipping bit 0 makes it 141, and the
            // next head is then read one byte late.
            bytes[starts[flipped] + 9 + bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
            const CaptureFile file = parseCapture(bytes);
            const auto what = "record " + std::to_string(flipped) + " bit " + std::to_string(bit);
            ASSERT_EQ(file.status, CaptureStatus::Damaged) << what;
            // The damage is placed at the record whose length is wrong, although it may show only
            // at the head that follows, and that record is not handed out.
            EXPECT_EQ(file.problemOffset, starts[flipped]) << what;
            expectRecords(
                file, {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(flipped)});
        }
    }
    // The last record has 149 bytes of payload, so taking 30 away cuts inside it. The offset is
    // then the start of that record, and the 399 before it remain.
    const CaptureFile cut = parseCapture({whole.data(), whole.size() - 30});
    EXPECT_EQ(cut.status, CaptureStatus::Cut);
    EXPECT_EQ(cut.problemOffset, starts.back());
    EXPECT_EQ(cut.records.size(), records.size() - 1);
}

// Files from before the recording end was written are the ground station's;
// the controller's end has its directions turned round, so that received is
// always what the controller sent.
TEST_F(CaptureFileTest, ReadersTakeTheControllersStreamAsReceivedWhicheverEndRecorded) {
    // A version 1 header built by hand: magic, version, length of the settings text, start time
    // and then the text, with no field for the recording end.
    std::string v1(kCaptureMagic.begin(), kCaptureMagic.end());
    capture_bytes::putU16(v1, 1);
    capture_bytes::putU16(v1, 3);
    capture_bytes::putU64(v1, 77);
    v1 += "pty";
    // The explicit lengths are needed because the records contain zero bytes, at which a plain
    // literal would end. The first is 8 bytes of time, 1 of direction, 4 of length and 2 of
    // payload, 15 in all.
    const std::string records[] = {std::string("\x05\0\0\0\0\0\0\0\x01\x02\0\0\0\x88\xAD", 15),
                                   std::string("\x06\0\0\0\0\0\0\0\x02\x01\0\0\0\x01", 14)};
    const std::string old = v1 + records[0] + records[1];
    const CaptureFile oldFile =
        parseCapture({reinterpret_cast<const std::uint8_t*>(old.data()), old.size()});
    ASSERT_EQ(oldFile.status, CaptureStatus::Complete);
    EXPECT_EQ(oldFile.header.settingsText, "pty");
    EXPECT_EQ(oldFile.header.recordedBy, CaptureEnd::GroundStation);
    // Direction 1 is received and 2 is sent; for the ground station's recording they come back
    // unchanged.
    expectRecords(oldFile, {{Direction::Received, 5, {0x88, 0xAD}}, {Direction::Sent, 6, {0x01}}});

    const auto path = folder / "sim.tvcap";
    std::string error;
    auto writer = CaptureWriter::create(path, {0, "torvex-sim", CaptureEnd::Controller}, error);
    ASSERT_TRUE(writer) << error;
    const std::vector<std::uint8_t> frame = {0x88, 0xAD, 0x02, 0x01, 0x01, 0x39};
    const std::vector<std::uint8_t> control = {0x88, 0xA1, 0x00};
    writer->append(Direction::Sent, 10, frame);       // what the controller sent
    writer->append(Direction::Received, 20, control); // what it got from the ground station
    ASSERT_TRUE(writer->close());
    const CaptureFile sim = readCaptureFile(path);
    ASSERT_EQ(sim.status, CaptureStatus::Complete);
    // recordedBy still names the controller after the directions have been turned round, so code
    // that uses the records must not turn them a second time.
    EXPECT_EQ(sim.header.recordedBy, CaptureEnd::Controller);
    expectRecords(sim, {{Direction::Received, 10, frame}, {Direction::Sent, 20, control}});
}

TEST_F(CaptureFileTest, AWriteLongerThanARecordTakesBecomesSeveralRecordsOfItsTime) {
    // Two full records and a rest of five bytes. The fill wraps from 255 to 0, so a lost or
    // doubled byte at a seam shifts what follows and shows in the comparison.
    std::vector<std::uint8_t> text(kCaptureMaxRecordLength * 2 + 5);
    std::iota(text.begin(), text.end(), 0);
    const auto path = write({{Direction::Sent, 7, text}});
    const CaptureFile file = readCaptureFile(path);
    ASSERT_EQ(file.status, CaptureStatus::Complete);
    ASSERT_EQ(file.records.size(), 3u);
    EXPECT_EQ(file.records[2].length, 5u);
    EXPECT_EQ(file.records[2].timeUs, 7u);
    // The bytes of the file object hold the payloads one after the other without the heads, so
    // they equal the single write that was split.
    EXPECT_TRUE(std::equal(text.begin(), text.end(), file.bytes.begin(), file.bytes.end()));
}

// Files the system cannot read: the reason comes back, nothing is thrown.
TEST_F(CaptureFileTest, AFileThatCannotBeReadIsUnreadableWithTheSystemsReason) {
    // The folder row reaches a different step than the missing file: on Linux a folder can be
    // opened for reading and fails at the first read, so errors from reading must be reported as
    // well as those from opening.
    const struct {
        std::filesystem::path path;
        std::string reason;
    } cases[] = {
        {folder / "missing.tvcap", std::strerror(ENOENT)},
#ifdef _WIN32
        {folder, std::strerror(EACCES)}, // Windows will not open a folder as a file
#else
        {folder, std::strerror(EISDIR)},
#endif
#ifdef __linux__
        // Reading this process's memory at address 0 fails as a failing disk does.
        {"/proc/self/mem", std::strerror(EIO)},
#endif
    };
    for (const auto& c : cases) {
        const CaptureFile file = readCaptureFile(c.path);
        EXPECT_EQ(file.status, CaptureStatus::Unreadable) << c.path;
        EXPECT_EQ(file.systemError, c.reason) << c.path;
    }
}

// A stick that fails after 600 bytes: no record of it is handed out.
TEST_F(CaptureFileTest, AReadThatFailsPartWayMakesTheFileUnreadable) {
    std::vector<Written> records;
    for (int i = 0; i < 60; ++i)
        records.push_back({Direction::Received, static_cast<std::uint64_t>(i), {1, 2, 3, 4}});
    const std::vector<std::uint8_t> whole = fileBytes(write(records));
    // Serves at most 100 bytes per call from memory it does not own, and fails once 600 have been
    // handed out. The short reads make the reader loop, so the failure comes after several
    // successful calls.
    class FailingFile final : public ByteFile {
    public:
        explicit FailingFile(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
        std::optional<std::size_t> read(std::uint8_t* buffer, std::size_t count) override {
            // A failure is an empty optional with the reason in error(), not a count of zero.
            if (m_at >= 600) {
                m_error = std::strerror(EIO);
                return std::nullopt;
            }
            // The third limit ends the last good read at exactly 600, so m_at cannot pass that
            // mark and the subtraction cannot wrap.
            const std::size_t n = std::min({count, std::size_t{100}, 600 - m_at});
            std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at), n, buffer);
            m_at += n;
            return n;
        }
        // The hint promises the full size, more than read() will deliver.
        std::uint64_t sizeHint() const override { return m_bytes.size(); }
        const std::string& error() const override { return m_error; }

    private:
        std::span<const std::uint8_t> m_bytes;
        std::size_t m_at = 0;
        std::string m_error;
    };
    // read() copies from the first 600 bytes without checking the size of its data, so the file
    // has to be longer than that.
    ASSERT_GT(whole.size(), 600u);
    FailingFile failing(whole);
    const CaptureFile file = readCapture(failing);
    EXPECT_EQ(file.status, CaptureStatus::Unreadable);
    EXPECT_EQ(file.systemError, std::strerror(EIO));
    EXPECT_EQ(file.problemOffset, 600u);
    // The 600 bytes contain many whole records, and a file cut there would yield them. A failed
    // read hands out none.
    EXPECT_TRUE(file.records.empty());
}

TEST_F(CaptureFileTest, AFolderCannotBeCreatedAsACapture) {
    std::string error;
    // The path exists but is a folder: create returns no writer and puts the reason into its last
    // argument.
    EXPECT_FALSE(CaptureWriter::create(folder, {}, error));
    EXPECT_FALSE(error.empty());
}

// A full disk, as the file-size limit makes one: the failing flush says so,
// appends after it are dropped, and the file opens up to its last whole record.
// Windows has no file-size limit to make one with.
#ifndef _WIN32
TEST_F(CaptureFileTest, AWriteFailureStopsTheWriterAndLeavesAReadableFile) {
    // Room for at most fourteen payloads of 700 bytes, so the limit is met well within the 40
    // ticks below.
    testing::FileSizeLimit fullDisk(10'000);
    ASSERT_TRUE(fullDisk.applied());

    const auto path = folder / "full.tvcap";
    std::string error;
    auto writer = CaptureWriter::create(path, {0, "pty"}, error);
    ASSERT_TRUE(writer) << error;
    const std::vector<std::uint8_t> batch(700, 0x88);
    int flushed = 0;
    // One append and one flush per tick, so `flushed` counts the batches the writer has reported
    // as written. The loop ends with the first failure.
    for (int tick = 0; tick < 40 && !writer->failed(); ++tick) {
        writer->append(Direction::Received, static_cast<std::uint64_t>(tick) * 40'000, batch);
        if (writer->flush())
            ++flushed;
    }
    // Lifted before the checks: from here on the disk would take more data, so the refusals below
    // show that the writer remembers its failure and does not try again.
    fullDisk.lift();

    EXPECT_TRUE(writer->failed());
    EXPECT_FALSE(writer->errorText().empty());
    EXPECT_FALSE(writer->flush());
    writer->append(Direction::Received, 10'000'000, batch);
    EXPECT_FALSE(writer->close());
    // The part of the failing write that still fitted stays in the file, and the append after the
    // failure added nothing.
    EXPECT_EQ(std::filesystem::file_size(path), 10'000u);

    const CaptureFile file = readCaptureFile(path);
    EXPECT_EQ(file.status, CaptureStatus::Cut);
    // Not an equality: a flush that fails may still have put a whole record into the file, but
    // none that was reported as flushed may be missing.
    EXPECT_GE(static_cast<int>(file.records.size()), flushed);
    // A record that was only partly written must not appear with a shortened payload.
    for (const CaptureRecord& r : file.records)
        EXPECT_EQ(r.length, batch.size());
}
#endif

} // namespace
} // namespace torvex
