#include <platform/vcl/FormFiles.h>

#include <platform/vcl/BinaryForm.h>
#include <platform/vcl/TextForm.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::vcl {

FormTree ReadFormFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EFilerError(path, {}, "cannot open the file");
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw EFilerError(path, {}, "cannot read the file");
    }
    return IsBinaryForm(data) ? ParseBinaryForm(data, path) : ParseTextForm(data, path);
}

void WriteFormFile(const std::string& path, const FormTree& tree, TFormFormat format) {
    FormTree named = tree;
    named.FileName = path;
    const std::string data =
        format == TFormFormat::Binary ? WriteBinaryForm(named) : WriteTextForm(named);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw EFilerError(path, {}, "cannot write the file");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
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
        throw EFilerError(path, e.Place(), e.Message());
    }
    WriteFormFile(path, tree, format);
}

}  // namespace platform::vcl
