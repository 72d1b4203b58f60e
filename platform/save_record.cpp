#include "platform/save_record.h"

#include "platform/atomic_file.h"
#include "platform/file_operations.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t Piece = 1 << 18;                    // what one copy between two places holds at a time
constexpr std::uint64_t RecordLineLength = 256;           // never across a page: written whole or not at all
constexpr std::uint64_t Largest = std::uint64_t{1} << 62; // any field beyond is no file's size
// The record's first line: a section of its own, so that no line of the record joins the section
// that ends the old file for a reader of the whole file.
constexpr std::string_view Heading = "\r\n[Orrery: a save in place that did not finish]\r\n";
constexpr std::string_view Opening = "\r\n; Orrery's save in place, unfinished: ";
constexpr std::string_view Complete = "complete";
constexpr std::string_view BeingMade = "being made";

struct Span
{
    std::uint64_t at = 0;
    std::uint64_t length = 0;
};

// What the record's last line says.
struct Record
{
    bool complete = false;
    std::uint64_t oldSize = 0;
    std::uint64_t finalSize = 0;
    std::vector<Span> pieces; // at most two: the start and the rest of a large file

    // Where the record begins: beyond the old bytes and the new ones.
    std::uint64_t recordAt() const { return std::max(oldSize, finalSize); }
    // Where the bytes of piece i are kept, after the record's heading.
    std::uint64_t keptAt(std::size_t i) const
    {
        std::uint64_t at = recordAt() + Heading.size();
        for (std::size_t before = 0; before < i; ++before)
            at += pieces[before].length;
        return at;
    }
    // The last line's place, on a boundary of its own length.
    std::uint64_t lineAt() const
    {
        const std::uint64_t end = keptAt(pieces.size());
        return (end + RecordLineLength - 1) / RecordLineLength * RecordLineLength;
    }
};

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

void AppendHex(std::string& text, std::string_view label, std::uint64_t value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    text += label;
    for (int shift = 60; shift >= 0; shift -= 4)
        text += Digits[(value >> shift) & 0xF];
}

// The last line of the record: the fields, a check of them, blanks up to its length and a line end.
std::string LineOf(const Record& record)
{
    std::string line(Opening);
    line += record.complete ? Complete : BeingMade;
    AppendHex(line, " old=", record.oldSize);
    AppendHex(line, " new=", record.finalSize);
    for (const Span& piece : record.pieces) {
        AppendHex(line, " piece=", piece.at);
        AppendHex(line, "+", piece.length);
    }
    AppendHex(line, " check=", Fnv1a(line));
    line.resize(RecordLineLength - 2, ' ');
    line += "\r\n";
    return line;
}

bool TakeHex(std::string_view& text, std::string_view label, std::uint64_t& value)
{
    if (!text.starts_with(label) || text.size() < label.size() + 16) return false;
    value = 0;
    for (const char c : text.substr(label.size(), 16)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    text.remove_prefix(label.size() + 16);
    return true;
}

// The record a file of fileSize bytes ends with, if its last line is one that this file can have:
// the line exactly as it would be written, every place within the file, the line where the
// fields put it.
std::optional<Record> ParseRecord(std::string_view line, std::uint64_t fileSize)
{
    Record record;
    std::string_view text = line;
    if (!text.starts_with(Opening)) return std::nullopt;
    text.remove_prefix(Opening.size());
    record.complete = text.starts_with(Complete);
    if (!record.complete && !text.starts_with(BeingMade)) return std::nullopt;
    text.remove_prefix(record.complete ? Complete.size() : BeingMade.size());
    if (!TakeHex(text, " old=", record.oldSize) || !TakeHex(text, " new=", record.finalSize))
        return std::nullopt;
    Span piece;
    while (record.pieces.size() < 2 && TakeHex(text, " piece=", piece.at) && TakeHex(text, "+", piece.length))
        record.pieces.push_back(piece);
    if (record.oldSize >= Largest || record.finalSize >= Largest) return std::nullopt;
    for (const Span& each : record.pieces)
        if (each.at >= Largest || each.length >= Largest || each.at + each.length > record.finalSize)
            return std::nullopt;
    if (LineOf(record) != line) return std::nullopt; // the check, the blanks, the line end
    if (record.lineAt() + RecordLineLength != fileSize) return std::nullopt;
    return record;
}

std::optional<Record> RecordAtEnd(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < RecordLineLength + Heading.size()) return std::nullopt;
    std::string line(RecordLineLength, '\0');
    if (!ReadExactlyAt(fd, line.data(), line.size(), size - RecordLineLength)) return std::nullopt;
    return ParseRecord(line, size);
}

bool CopyBetween(int from, std::uint64_t fromAt, int to, std::uint64_t toAt, std::uint64_t length)
{
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(Piece, length)), '\0');
    for (std::uint64_t done = 0; done < length;) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(Piece, length - done));
        if (!ReadExactlyAt(from, buffer.data(), part, fromAt + done) ||
            !WriteAllAt(to, std::string_view(buffer.data(), part), toAt + done))
            return false;
        done += part;
    }
    return true;
}

bool Flush(int fd)
{
    return FileOps().fsync(fd) == 0;
}

// The file cut to length and flushed: the last step of every way out, which also cuts the record off.
bool CutTo(int fd, std::uint64_t length)
{
    return FileOps().ftruncate(fd, static_cast<off_t>(length)) == 0 && Flush(fd);
}

// The record's bytes written where they go and flushed; the record still stands.
bool WriteKept(int fd, const Record& record)
{
    for (std::size_t i = 0; i < record.pieces.size(); ++i)
        if (!CopyBetween(fd, record.keptAt(i), fd, record.pieces[i].at, record.pieces[i].length))
            return false;
    return Flush(fd);
}

// Writes a piece's bytes to `at`; the bytes of a new piece are taken from where they are kept now.
bool WritePieceAt(int fd, const WritePiece& piece, std::uint64_t at,
                  const std::vector<std::uint64_t>& samePieceAt)
{
    if (piece.sameBytesAsPiece >= 0) {
        const auto index = static_cast<std::size_t>(piece.sameBytesAsPiece);
        return index < samePieceAt.size() && CopyBetween(fd, samePieceAt[index], fd, at, piece.length);
    }
    if (piece.sourceFd >= 0) return CopyBetween(piece.sourceFd, piece.from, fd, at, piece.length);
    return WriteAllAt(fd, piece.bytes, at);
}

// Puts the old bytes back while the complete record still stands, so that a save killed meanwhile
// is completed instead, then cuts the record off with the old length.
bool PutBack(int fd, const Record& record, const std::vector<WritePiece>& old)
{
    if (old.empty()) return false;
    std::vector<std::uint64_t> kept;
    for (std::size_t i = 0; i < record.pieces.size(); ++i)
        kept.push_back(record.keptAt(i));
    for (const WritePiece& piece : old)
        if (!WritePieceAt(fd, piece, piece.at, kept)) return false;
    return Flush(fd) && CutTo(fd, record.oldSize);
}

} // namespace

bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t at)
{
    while (!bytes.empty()) {
        const ssize_t done = FileOps().pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        at += static_cast<std::uint64_t>(done);
    }
    return true;
}

bool ReadExactlyAt(int fd, char* into, std::size_t length, std::uint64_t at)
{
    while (length > 0) {
        const ssize_t got = FileOps().pread(fd, into, length, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        into += got;
        length -= static_cast<std::size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool LockForWriting(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return errno == EINVAL; // no such locks
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    errno = EAGAIN;
    return false;
}

int WriteThroughRecord(int fd, std::uint64_t oldSize, std::uint64_t finalSize,
                       const std::vector<WritePiece>& pieces, const std::vector<WritePiece>& old)
{
    Record record;
    record.oldSize = oldSize;
    record.finalSize = finalSize;
    for (const WritePiece& piece : pieces)
        record.pieces.push_back({piece.at, piece.size()});
    const std::uint64_t lineAt = record.lineAt();
    // Claimed before anything is written, so that a full disk stops the save here; the file keeps
    // its length meanwhile. A file system that cannot claim space so finds a full disk at a write.
    const int claimed =
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(lineAt + RecordLineLength));
    if (claimed != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return errno;

    // Until the record is complete and flushed, the old bytes are untouched: a failure cuts it off.
    const auto undo = [&] {
        const int error = errno;
        (void)CutTo(fd, oldSize);
        return error;
    };
    // The last line first: from its first byte on the file's end says what follows the old bytes.
    if (!WriteAllAt(fd, LineOf(record), lineAt)) return undo();
    if (!WriteAllAt(fd, Heading, record.recordAt())) return undo();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!WritePieceAt(fd, pieces[i], record.keptAt(i), {})) return undo();
    const std::uint64_t end = record.keptAt(pieces.size());
    if (end < lineAt && !WriteAllAt(fd, std::string(static_cast<std::size_t>(lineAt - end), ' '), end))
        return undo();
    if (!Flush(fd)) return undo();
    record.complete = true;
    if (!WriteAllAt(fd, LineOf(record), lineAt) || !Flush(fd)) return undo();

    // From here on a load completes the save: a failure puts the old bytes back, or leaves the record.
    if (!WriteKept(fd, record) || FileOps().ftruncate(fd, static_cast<off_t>(finalSize)) != 0) {
        const int error = errno;
        (void)PutBack(fd, record, old);
        return error;
    }
    if (!Flush(fd)) {
        // The record is cut off: the old file comes back through a record of its own, the rest
        // taken from where the new file holds it.
        const int error = errno;
        std::vector<WritePiece> back = old;
        for (WritePiece& piece : back) {
            if (piece.sameBytesAsPiece < 0) continue;
            piece.sourceFd = fd;
            piece.from = pieces[static_cast<std::size_t>(piece.sameBytesAsPiece)].at;
            piece.sameBytesAsPiece = -1;
        }
        if (!back.empty()) (void)WriteThroughRecord(fd, finalSize, oldSize, back, {});
        return error;
    }
    return 0;
}

UnfinishedSave FinishUnfinishedSave(int fd)
{
    const std::optional<Record> record = RecordAtEnd(fd);
    if (!record) return UnfinishedSave::None;
    if (!record->complete)
        return CutTo(fd, record->oldSize) ? UnfinishedSave::Undone : UnfinishedSave::Failed;
    return WriteKept(fd, *record) && CutTo(fd, record->finalSize) ? UnfinishedSave::Completed
                                                                  : UnfinishedSave::Failed;
}

void FinishUnfinishedSaveOf(const std::string& file)
{
    // Opened for writing only when there is a record, so that a load is no write for those who watch.
    const int look = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (look < 0) return;
    const bool unfinished = RecordAtEnd(look).has_value();
    ::close(look);
    if (!unfinished || !CanRewriteFile(file)) return;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    if (LockForWriting(fd)) (void)FinishUnfinishedSave(fd);
    ::close(fd);
}

} // namespace platform
