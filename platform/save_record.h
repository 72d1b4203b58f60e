// The record that lets a save in place be written over the file in more than one step (the rest of
// a large file moved, more than a page of bytes, a file that gets shorter) and still leave, when it
// is killed at any moment, a file that the next load or save turns into the old one or the new one.
//
// Everything the save will write is first put at the file's end, beyond the old bytes and beyond
// the new ones, below a section line of its own and above a last line that says what the bytes
// are. That last line is written first, in a state "being made", so that even a record cut short
// is known as one; it is turned to "complete" only once every byte before it is flushed. Only then
// are the bytes written where they go, and the record is cut off with the file's new length. The
// record lies beyond what a load reads of a large file. A profile reader that reads a whole file
// takes its lines as a section that nobody asks for and, where the record holds a copy of a section
// that the file holds too, finds the file's own first; its last line is a comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One piece of what a save in place writes: bytes that go to `at`, held in memory or taken from the
// range [from, from + length) of an open file (which may be the file being written).
struct WritePiece
{
    std::uint64_t at = 0;
    std::string_view bytes; // the bytes, unless sourceFd is set
    int sourceFd = -1;
    std::uint64_t from = 0;
    std::uint64_t length = 0;
    // For a piece that puts back the old file: the bytes are those of the new file's piece of this
    // index (the rest of a large file, which both files hold at different places).
    int sameBytesAsPiece = -1;
    std::uint64_t size() const { return sourceFd >= 0 || sameBytesAsPiece >= 0 ? length : bytes.size(); }

    static WritePiece Held(std::uint64_t at, std::string_view bytes)
    {
        WritePiece piece;
        piece.at = at;
        piece.bytes = bytes;
        return piece;
    }
    static WritePiece Copied(std::uint64_t at, int fd, std::uint64_t from, std::uint64_t length)
    {
        WritePiece piece;
        piece.at = at;
        piece.sourceFd = fd;
        piece.from = from;
        piece.length = length;
        return piece;
    }
    static WritePiece SameAs(std::uint64_t at, int index, std::uint64_t length)
    {
        WritePiece piece;
        piece.at = at;
        piece.sameBytesAsPiece = index;
        piece.length = length;
        return piece;
    }
};

// Writes the pieces over the file open at fd (for reading and writing, and locked by the caller),
// which is oldSize long, and leaves it finalSize long, through a record. Where the file cannot take
// the record's space nothing is written. A step that fails puts back the old file from `old` (the
// pieces that hold the old bytes of every place written, and the rest moved back); where even that
// cannot be done, the record stays for the next load to complete. Returns 0, or the errno of the
// step that failed.
int WriteThroughRecord(int fd, std::uint64_t oldSize, std::uint64_t finalSize,
                       const std::vector<WritePiece>& pieces, const std::vector<WritePiece>& old);

// What FinishUnfinishedSave found.
enum class UnfinishedSave {
    None,      // the file ends with no record
    Completed, // a complete record: its bytes were written and the record cut off
    Undone,    // a record still being made: the old file was left, the record cut off
    Failed,    // a record, which could not be completed or cut off (errno says why)
};

// Completes or undoes the save whose record the file open at fd (for reading and writing, locked
// by the caller) ends with. A record whose every field does not fit the file is no record: such a
// file is left as it is.
UnfinishedSave FinishUnfinishedSave(int fd);

// The same for the file at that path (its links already followed), taking its lock, before a load
// reads it or a save looks at it. A look of one read when the file ends with no record. A file that
// no save may change (CanRewriteFile) is left as it is.
void FinishUnfinishedSaveOf(const std::string& file);

// The plain steps of every write in place, through the file-operations table.
bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t at);
// Exactly length bytes from at; a file that ends sooner fails with EIO.
bool ReadExactlyAt(int fd, char* into, std::size_t length, std::uint64_t at);
// Takes the lock that every save in place holds on the whole file, waiting a little for another
// copy's save to end. Locks of the open file itself, so that threads take turns as processes do.
bool LockForWriting(int fd);

} // namespace platform
