#include "persistence/SafeFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace zorvel
{
namespace
{
std::atomic<TemporaryFileWriter> currentWriter { &writeTemporaryFile };

juce::File temporarySibling (const juce::File& target)
{
    for (;;)
    {
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        // Starts with a dot and ends in something that is no preset extension.
        auto temp = target.getSiblingFile ("." + target.getFileName() + ".partial-" + suffix);
        if (! somethingAt (temp))
            return temp;
    }
}

/** The finished temporary file, or an invalid file when the bytes could not all be written. */
juce::File writeBesideTarget (const juce::File& target, const void* data, size_t size)
{
    if (target.getFileName().isEmpty() || ! target.getParentDirectory().isDirectory())
        return {};

    const auto temp = temporarySibling (target);
    if (currentWriter.load() (temp, data, size))
        return temp;

    temp.deleteFile();
    return {};
}

#if ! JUCE_WINDOWS
const char* pathOf (const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}
#endif
} // namespace

bool isPlainFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info;
    return ::lstat (pathOf (file), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

bool somethingAt (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.exists();
#else
    struct stat info;
    return ::lstat (pathOf (file), &info) == 0;
#endif
}

juce::Array<juce::File> regularFilesBelow (const juce::File& folder, const std::function<bool (const char* name)>& wanted)
{
    juce::Array<juce::File> found;
#if JUCE_WINDOWS
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (wanted (entry.getFile().getFileName().toRawUTF8()) && entry.getFile().existsAsFile())
            found.add (entry.getFile());
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
#else
    std::vector<std::string> paths;
    // The entries' own types come with the listing, so most of them need no call of their own;
    // folders wait on a list of our own instead of a recursion.
    std::vector<std::string> folders { folder.getFullPathName().toStdString() };
    while (! folders.empty())
    {
        const auto path = std::move (folders.back());
        folders.pop_back();

        DIR* listing = ::opendir (path.c_str());
        if (listing == nullptr)
            continue;

        while (const auto* entry = ::readdir (listing))
        {
            const char* name = entry->d_name;
            if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0)
                continue;

            auto child = path + (path.empty() || path.back() != '/' ? "/" : "") + name;
            auto type = entry->d_type;
            if (type == DT_UNKNOWN)
            {
                struct stat info;
                if (::lstat (child.c_str(), &info) != 0)
                    continue;
                type = S_ISDIR (info.st_mode) ? DT_DIR : S_ISREG (info.st_mode) ? DT_REG : DT_UNKNOWN;
            }

            if (type == DT_DIR)
                folders.push_back (std::move (child));
            else if (type == DT_REG && wanted (name))
                paths.push_back (std::move (child));
        }
        ::closedir (listing);
    }

    // Byte order of UTF-8 is the order of the characters.
    std::sort (paths.begin(), paths.end());
    found.ensureStorageAllocated ((int) paths.size());
    for (const auto& path : paths)
        found.add (juce::File (juce::String::fromUTF8 (path.data(), (int) path.size())));
#endif
    return found;
}

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes, bool followLinks)
{
    if (file.getFullPathName().isEmpty())
        return false;

#if JUCE_WINDOWS
    if (! file.existsAsFile() || (juce::uint64) file.getSize() > maxBytes)
        return false;
    juce::MemoryBlock read;
    if (! file.loadFileAsData (read) || read.getSize() > maxBytes)
        return false;
    bytes = std::move (read);
    return true;
#else
    // Looked at before it is opened, so that opening has no side effects on a device;
    // looked at again once open, in case something else was put there in between.
    struct stat info;
    if ((followLinks ? ::stat (pathOf (file), &info) : ::lstat (pathOf (file), &info)) != 0
        || ! S_ISREG (info.st_mode) || (juce::uint64) info.st_size > maxBytes)
        return false;

    const int fd = ::open (pathOf (file), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;

    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (juce::uint64) info.st_size <= maxBytes;
    juce::MemoryBlock read;
    if (ok)
    {
        // One byte more than allowed shows a file that grew past the limit while being read.
        read.setSize (maxBytes + 1);
        size_t total = 0;
        while (total < read.getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (read.getData()) + total, read.getSize() - total);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            total += (size_t) n;
        }
        ok = ok && total <= maxBytes;
        read.setSize (total);
    }
    ::close (fd);

    if (ok)
        bytes = std::move (read);
    return ok;
#endif
}

bool writeTemporaryFile (const juce::File& temporary, const void* data, size_t size)
{
#if JUCE_WINDOWS
    juce::FileOutputStream out (temporary, 16384);
    if (! out.openedOk() || ! out.write (data, size))
        return false;
    out.flush();
    return out.getStatus().wasOk();
#else
    // A new file only: nothing already there, and no link, is ever written through.
    const int fd = ::open (pathOf (temporary), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    bool ok = true;
    for (size_t done = 0; ok && done < size;)
    {
        const auto n = ::write (fd, static_cast<const char*> (data) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += (size_t) n;
    }

    // A full disk may only show when the data reaches it.
    ok = ok && ::fsync (fd) == 0;
    ok = (::close (fd) == 0) && ok;
    return ok;
#endif
}

bool createNewEmptyFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;
#if JUCE_WINDOWS
    return ! file.exists() && file.create().wasOk();
#else
    const int fd = ::open (pathOf (file), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd >= 0 && ::close (fd) == 0;
#endif
}

bool replaceFileSafely (const juce::File& target, const void* data, size_t size)
{
    const auto temp = writeBesideTarget (target, data, size);
    if (temp == juce::File())
        return false;

#if JUCE_WINDOWS
    const bool moved = temp.moveFileTo (target);
#else
    const bool moved = ::rename (pathOf (temp), pathOf (target)) == 0;
#endif
    if (! moved)
        temp.deleteFile();
    return moved;
}

bool replaceFileSafely (const juce::File& target, const juce::String& text)
{
    return replaceFileSafely (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool writeNewFile (const juce::File& target, const void* data, size_t size)
{
    if (somethingAt (target))
        return false;

    const auto temp = writeBesideTarget (target, data, size);
    if (temp == juce::File())
        return false;

#if JUCE_WINDOWS
    const bool moved = ! target.exists() && temp.moveFileTo (target);
#else
    bool moved = ::link (pathOf (temp), pathOf (target)) == 0;
    if (! moved && errno != EEXIST && ! somethingAt (target))
        // File systems without hard links: a rename, now that nothing is at the target.
        moved = ::rename (pathOf (temp), pathOf (target)) == 0;
#endif
    temp.deleteFile();
    return moved;
}

bool moveAsideWithoutReplacing (const juce::File& file, const juce::File& wanted, juce::File& movedTo)
{
    if (! somethingAt (file) || wanted.getFullPathName().isEmpty())
        return false;

    const auto stem = wanted.getFileNameWithoutExtension();
    const auto extension = wanted.getFileExtension();
    for (int attempt = 1; attempt <= 100; ++attempt)
    {
        const auto name = attempt == 1 ? stem + extension : stem + "-" + juce::String (attempt) + extension;
        const auto target = wanted.getParentDirectory().getChildFile (name);
        if (somethingAt (target))
            continue;

#if JUCE_WINDOWS
        const bool moved = file.moveFileTo (target);
#else
        // A hard link to the entry itself (a link stays a link), then the old name goes;
        // the link refuses a name that someone took meanwhile.
        bool moved = ::link (pathOf (file), pathOf (target)) == 0 && ::unlink (pathOf (file)) == 0;
        if (! moved && errno != EEXIST && ! somethingAt (target))
            moved = ::rename (pathOf (file), pathOf (target)) == 0; // file systems without hard links
#endif
        if (moved)
        {
            movedTo = target;
            return true;
        }
        if (! somethingAt (target))
            return false; // refused for another reason than the name
    }
    return false;
}

ScopedTemporaryFileWriter::ScopedTemporaryFileWriter (TemporaryFileWriter replacement)
    : previous (currentWriter.exchange (replacement))
{
}

ScopedTemporaryFileWriter::~ScopedTemporaryFileWriter()
{
    currentWriter.store (previous);
}
} // namespace zorvel
