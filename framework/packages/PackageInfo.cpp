#include <framework/packages/PackageInfo.h>

#include <framework/packages/PackageError.h>

namespace platform::packages {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void PutUInt32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

void PutName(std::string& out, const std::string& name) {
    out.push_back(static_cast<char>(NameHash(name)));
    out += name;
    out.push_back('\0');
}

class Reader {
public:
    Reader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}

    std::uint32_t UInt32(const char* what) {
        Need(4, what);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return value;
    }

    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

    // A hash byte and the NUL-ended name it belongs to.
    std::string HashedName(const char* what) {
        const std::size_t start = at_;
        const std::uint8_t hash = Byte(what);
        const std::size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) Fail(at_, std::string(what) + " has no closing NUL");
        std::string name(bytes_.substr(at_, end - at_));
        if (name.empty()) Fail(at_, std::string(what) + " is empty");
        if (name.size() > kMaxNameLength) Fail(at_, std::string(what) + " is too long");
        if (hash != NameHash(name))
            Fail(start, std::string(what) + " \"" + name + "\" has a hash that is not its name's");
        at_ = end + 1;
        return name;
    }

    void End() {
        if (at_ != bytes_.size()) Fail(at_, "bytes follow the last unit");
    }

    std::size_t Left() const { return bytes_.size() - at_; }

    [[noreturn]] void Fail(std::size_t offset, const std::string& message) const {
        throw EPackageError(source_ + ": bad package information at offset " +
                            std::to_string(offset) + ": " + message);
    }

private:
    void Need(std::size_t size, const char* what) {
        if (Left() < size) Fail(at_, std::string("it ends before the ") + what);
    }

    std::string_view bytes_;
    const std::string& source_;
    std::size_t at_ = 0;
};

}  // namespace

std::uint8_t NameHash(std::string_view name) {
    std::uint8_t hash = 0;
    for (char c : name) {
        hash = static_cast<std::uint8_t>((hash << 1) | (hash >> 7));
        hash ^= static_cast<std::uint8_t>(UpperAscii(c));
    }
    return hash;
}

std::string EncodePackageInfo(const TPackageInfo& info) {
    std::string out;
    PutUInt32(out, info.Flags);
    PutUInt32(out, static_cast<std::uint32_t>(info.Requires.size()));
    for (const TRequiredPackage& package : info.Requires) PutName(out, package.Name);
    PutUInt32(out, static_cast<std::uint32_t>(info.Contains.size()));
    for (const TContainedUnit& unit : info.Contains) {
        out.push_back(static_cast<char>(unit.Flags));
        PutName(out, unit.Name);
    }
    return out;
}

TPackageInfo DecodePackageInfo(std::string_view bytes, const std::string& source) {
    Reader reader(bytes, source);
    TPackageInfo info;
    info.Flags = reader.UInt32("flags");
    // Each entry takes at least three bytes, so a count beyond that is damage, not a size to
    // reserve for.
    const std::uint32_t required = reader.UInt32("count of required packages");
    if (required > reader.Left() / 3) reader.Fail(4, "the count of required packages is too big");
    for (std::uint32_t i = 0; i < required; ++i)
        info.Requires.push_back({reader.HashedName("a required package's name")});
    const std::size_t unitsAt = bytes.size() - reader.Left();
    const std::uint32_t units = reader.UInt32("count of contained units");
    if (units > reader.Left() / 4) reader.Fail(unitsAt, "the count of contained units is too big");
    for (std::uint32_t i = 0; i < units; ++i) {
        TContainedUnit unit;
        unit.Flags = reader.Byte("a unit's flags");
        unit.Name = reader.HashedName("a unit's name");
        info.Contains.push_back(std::move(unit));
    }
    reader.End();
    return info;
}

}  // namespace platform::packages
