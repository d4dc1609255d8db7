#include "Text/StringHelper.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace Vorlane {

std::string StringHelper::intToStr(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

std::string StringHelper::uIntToStr(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return text;
}

std::string StringHelper::floatToStr(float value, int precision) {
    char format[16];
    std::snprintf(format, sizeof(format), "%%.%if", precision);
    int length = std::snprintf(nullptr, 0, format, static_cast<double>(value));
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, static_cast<double>(value));
    text.resize(static_cast<size_t>(length));
    return text;
}

int StringHelper::strToInt(const std::string& text) {
    int value = 0;
    std::sscanf(text.c_str(), "%i", &value);
    return value;
}

float StringHelper::strToFloat(const std::string& text) {
    float value = 0.0f;
    std::sscanf(text.c_str(), "%f", &value);
    return value;
}

std::vector<std::string>& StringHelper::split(const std::string& text, char delimiter,
                                              std::vector<std::string>& out) {
    std::stringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) {
        out.push_back(piece);
    }
    return out;
}

std::vector<std::string> StringHelper::split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    split(text, delimiter, out);
    return out;
}

std::string StringHelper::cleanLineEnding(const std::string& text) {
    size_t cr = text.find('\r');
    if (cr != std::string::npos && cr + 1 == text.size()) {
        return text.substr(0, cr);
    }
    return text;
}

std::string StringHelper::getExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot);
}

std::string StringHelper::removeExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string StringHelper::changeExtension(const std::string& path, const std::string& extension) {
    return removeExtension(path) + extension;
}

bool StringHelper::stringContains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string StringHelper::getPath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string StringHelper::removePath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StringHelper::removeLastPathComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return path;
    }
    if (slash + 1 == path.size()) {
        return removeLastPathComponent(path.substr(0, slash));
    }
    return path.substr(0, slash + 1);
}

std::string StringHelper::appendPath(const std::string& first, const std::string& second) {
    std::string head = first;
    if (!head.empty() && head[head.size() - 1] == '/') {
        head.erase(head.size() - 1);
    }
    std::string tail = second;
    if (!tail.empty() && tail[0] == '/') {
        tail.erase(0, 1);
    }
    return head + "/" + tail;
}

std::string StringHelper::toLower(const std::string& text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    }
    return out;
}

std::string StringHelper::formatString(const std::string& text, const PropertyList& properties) {
    std::vector<std::string> pieces = split(text, '%');
    std::string result;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece.empty()) {
            continue;
        }
        bool afterPercent = i > 0 || (!text.empty() && text[0] == '%');
        const Property* match = nullptr;
        for (PropertyList::const_iterator it = properties.begin(); it != properties.end(); ++it) {
            if (!it->first.empty() && it->first[0] == piece[0]) {
                match = &it->second;
                break;
            }
        }
        if (match && afterPercent) {
            result += match->asString();
            result.append(piece, 1, std::string::npos);
        } else {
            result += piece;
        }
    }
    return result;
}

}  // namespace Vorlane
