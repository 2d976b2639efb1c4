#include <framework/vcl/FormFiles.h>

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormLimits.h>
#include <framework/vcl/TextForm.h>

#include <platform/TextEncoding.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace platform::vcl {

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// At most kMaxFormFileSize bytes: a device or a huge file is refused once it passes the limit,
// without reading it all. The path is the ANSI text; the file system gets it wide on Windows.
std::string ReadLimited(const std::string& path) {
    const fs::path file = AnsiToPath(path);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!ec && fs::is_directory(status)) {
        throw EFilerError(path, {}, "cannot read the file: it is a directory");
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw EFilerError(path, {}, "cannot open the file: " + SystemReason(errno));
    }
    std::string data;
    char buffer[64 * 1024];
    for (;;) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        data.append(buffer, got);
        if (data.size() > kMaxFormFileSize) {
            throw EFilerError(path, {},
                              "the file is larger than " +
                                  std::to_string(kMaxFormFileSize / 1024 / 1024) +
                                  " MiB, the most a form file may be");
        }
        if (got < sizeof buffer) {
            if (in.bad()) {
                const int error = errno;
                throw EFilerError(path, {}, "cannot read the file: " + SystemReason(error));
            }
            break;
        }
    }
    return data;
}

// The file a path names, links followed: saving replaces that file and leaves the links.
fs::path LinkTarget(const std::string& path) {
    fs::path target = AnsiToPath(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)) || ec) {
            return target;
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            return target;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw EFilerError(path, {}, "cannot write the file: too many levels of links");
}

}  // namespace

FormTree ReadFormFile(const std::string& path) {
    const std::string data = ReadLimited(path);
    return IsBinaryForm(data) ? ParseBinaryForm(data, path) : ParseTextForm(data, path);
}

namespace {

std::string FormBytes(const std::string& name, const FormTree& tree, TFormFormat format) {
    FormTree named = tree;
    named.FileName = name;
    return format == TFormFormat::Binary ? WriteBinaryForm(named, TBinaryLayout::ResourceFile)
                                         : WriteTextForm(named);
}

FormTree SavedTree(const std::string& name, const TComponent& component) {
    try {
        return SaveComponent(component);
    } catch (const EFilerError& e) {
        throw EFilerError(name, e.Place(), e.Message());
    }
}

}  // namespace

namespace {

// Puts the written temporary file in place as target without replacing a file there: a hard
// link fails where target exists, at the moment it is made. Returns false where the file
// system makes no hard links, for the caller to fall back on a look and a rename.
bool LinkWithoutReplacing(const fs::path& temporary, const fs::path& target,
                          const std::string& path) {
    std::error_code ec;
    fs::create_hard_link(temporary, target, ec);
    if (!ec) {
        fs::remove(temporary, ec);
        return true;
    }
    if (ec == std::errc::file_exists) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw EFilerError(path, {},
                          "cannot write the file: it was made by another program while the form "
                          "was written, and is kept as it is");
    }
    if (ec == std::errc::operation_not_permitted || ec == std::errc::not_supported ||
        ec == std::errc::function_not_supported || ec == std::errc::cross_device_link ||
        ec == std::errc::too_many_links || ec == std::errc::invalid_argument) {
        return false;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw EFilerError(path, {}, "cannot write the file: " + ec.message());
}

}  // namespace

void WriteFormFile(const std::string& path, const FormTree& tree, TFormFormat format,
                   TReplace replace) {
    const std::string data = FormBytes(path, tree, format);
    // The temporary file's name is the target's with ".tmp" added, in the same wide form
    // that it is opened, renamed and removed with.
    const fs::path target = LinkTarget(path);
    fs::path temporary = target;
    temporary += ".tmp";
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const bool opened = out.is_open();
        const int openError = errno;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            const int error = opened ? errno : openError;
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw EFilerError(path, {},
                              std::string("cannot write the file") +
                                  (error != 0 ? ": " + SystemReason(error) : std::string()));
        }
    }
    std::error_code ec;
    if (replace == TReplace::Never) {
        if (LinkWithoutReplacing(temporary, target, path)) return;
        if (fs::exists(fs::symlink_status(target, ec))) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw EFilerError(path, {},
                              "cannot write the file: it was made by another program while the "
                              "form was written, and is kept as it is");
        }
        ec.clear();
    }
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

void SaveFormFile(const std::string& path, const TComponent& component, TFormFormat format,
                  TReplace replace) {
    WriteFormFile(path, SavedTree(path, component), format, replace);
}

std::string SaveFormBytes(const std::string& name, const TComponent& component,
                          TFormFormat format) {
    return FormBytes(name, SavedTree(name, component), format);
}

}  // namespace platform::vcl
