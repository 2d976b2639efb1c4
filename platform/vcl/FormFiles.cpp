#include <platform/vcl/FormFiles.h>

#include <platform/vcl/BinaryForm.h>
#include <platform/vcl/FormLimits.h>
#include <platform/vcl/TextForm.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace platform::vcl {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string SystemReason(int error) { return std::generic_category().message(error); }

// At most kMaxFormFileSize bytes: a device or a huge file is refused once it passes the limit,
// without reading it all.
std::string ReadLimited(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Checked before opening, because on Linux fopen can open a directory for reading and only the
    // later read fails. An error from status itself is left for fopen to report.
    if (!ec && fs::is_directory(status)) {
        throw EFilerError(path, {}, "cannot read the file: it is a directory");
    }
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw EFilerError(path, {}, "cannot open the file: " + SystemReason(errno));
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        data.append(buffer, got);
        // Tested after each block, so at most one 64 KiB buffer beyond the limit is ever held. A
        // file of exactly the limit passes.
        if (data.size() > kMaxFormFileSize) {
            throw EFilerError(path, {},
                              "the file is larger than " +
                                  std::to_string(kMaxFormFileSize / 1024 / 1024) +
                                  " MiB, the most a form file may be");
        }
        // A short count means the end of the file or an error, and only ferror tells which.
        if (got < sizeof buffer) {
            if (std::ferror(file.get())) {
                const int error = errno;
                throw EFilerError(path, {}, "cannot read the file: " + SystemReason(error));
            }
            break;
        }
    }
    return data;
}

// The file a path names, links followed: saving replaces that file and leaves the links.
fs::path LinkTarget(const fs::path& path) {
    fs::path target = path;
    // The bound ends a cycle of links. A chain of 39 links resolves; one of 40 is refused.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)) || ec) {
            return target;
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            return target;
        }
        // A relative link counts from the directory that holds it: /a/b/form pointing to ../c/x
        // gives /a/b/../c/x.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw EFilerError(path.string(), {}, "cannot write the file: too many levels of links");
}

}  // namespace

FormTree ReadFormFile(const std::string& path) {
    const std::string data = ReadLimited(path);
    return IsBinaryForm(data) ? ParseBinaryForm(data, path) : ParseTextForm(data, path);
}

void WriteFormFile(const std::string& path, const FormTree& tree, TFormFormat format) {
    FormTree named = tree;
    named.FileName = path;
    const std::string data = format == TFormFormat::Binary
                                 ? WriteBinaryForm(named, TBinaryLayout::ResourceFile)
                                 : WriteTextForm(named);
    const fs::path target = LinkTarget(path);
    const std::string temporary = target.string() + ".tmp";
    {
        // The stream keeps no reason of its own: errno, taken at once, says why (a missing
        // folder, no permission, a full disk).
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        int reason = out ? 0 : errno;
        if (out) {
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            if (!out) reason = errno;
            out.close();
            if (!out && reason == 0) reason = errno;
        }
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw EFilerError(
                path, {},
                reason != 0 ? "cannot write the file: " + std::generic_category().message(reason)
                            : std::string("cannot write the file"));
        }
    }
    std::error_code ec;
    // The new file takes the old one's permissions.
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::exists(old)) {
        fs::permissions(temporary, old.permissions(), fs::perm_options::replace, ec);
    }
    ec.clear();
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw EFilerError(path, {}, "cannot replace the file: " + ec.message());
    }
}

std::vector<std::unique_ptr<TComponent>> LoadFormFile(const std::string& path,
                                                      const LoadOptions& options) {
    return LoadComponents(ReadFormFile(path), options);
}

void SaveFormFile(const std::string& path, const TComponent& component, TFormFormat format) {
    FormTree tree;
    try {
        tree = SaveComponent(component);
    } catch (const EFilerError& e) {
        // SaveComponent knows no file name, so the error is raised again with the path, keeping
        // its place and message.
        throw EFilerError(path, e.Place(), e.Message());
    }
    WriteFormFile(path, tree, format);
}

}  // namespace platform::vcl
