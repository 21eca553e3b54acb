#include "engine/data/ContentPath.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/data/Quoted.h"

namespace engine {

std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error) {
    auto quoted = [&] { return Quoted(path); };
    if (path.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        error = "path " + quoted() + " is not relative to the content folder (use '/')";
        return std::nullopt;
    }
    std::string normal;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            error = "path " + quoted() + " leaves the content folder";
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            if (!normal.empty()) normal += '/';
            normal += part;
        }
        start = end + 1;
    }
    if (normal.empty()) {
        error = "path " + quoted() + " names no file";
        return std::nullopt;
    }
    return normal;
}

std::string ContentFile(std::string_view root, std::string_view path) {
    std::string file(root);
    if (!file.empty() && file.back() != '/' && !path.empty()) file += '/';
    file += path;
    return file;
}

std::optional<std::string> ReadContentFile(const std::string& file, std::string& error,
                                           std::size_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a file";
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    if (size > limit) {
        error = "file is larger than " + std::to_string(limit >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<std::size_t>(in.gcount()) != text.size()) {
        error = "read failed";
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
