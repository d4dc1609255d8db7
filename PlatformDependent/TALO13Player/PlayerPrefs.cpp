#include "PlatformDependent/TALO13Player/PlayerPrefs.h"

#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "Runtime/Utilities/Base64.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/StringUtility.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kTypeNames[] = {"", "int", "float", "string"};

// A value out of int's range saturates instead of being undefined.
int SaturatedInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

int TextToInt(const char* text) {
    long value = std::atol(text);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Keys go into an attribute: the characters XML gives a meaning, and control bytes, as
// references, so that any key reads back as it was set. Ordinary keys stand as they are.
std::string EscapeAttribute(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char reference[8];
                    std::snprintf(reference, sizeof(reference), "&#x%X;", static_cast<unsigned char>(c));
                    escaped += reference;
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

bool WriteAll(int descriptor, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

void PlayerPrefs::Set(const std::string& key, const Value& value) {
    m_Values[key] = value;
    m_Changed = true;
}

bool PlayerPrefs::TrySetInt(const std::string& key, int value) {
    Value stored;
    stored.type = kInt;
    stored.intValue = value;
    Set(key, stored);
    return true;
}

bool PlayerPrefs::TrySetFloat(const std::string& key, float value) {
    Value stored;
    stored.type = kFloat;
    stored.floatValue = value;
    Set(key, stored);
    return true;
}

bool PlayerPrefs::TrySetString(const std::string& key, const std::string& value) {
    Value stored;
    stored.type = kString;
    stored.stringValue = value;
    Set(key, stored);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return defaultValue;
    }
    const Value& value = found->second;
    switch (value.type) {
        case kInt: return value.intValue;
        case kFloat: return SaturatedInt(value.floatValue);
        case kString: return TextToInt(value.stringValue.c_str());
        default: return defaultValue;
    }
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return defaultValue;
    }
    const Value& value = found->second;
    switch (value.type) {
        case kInt: return static_cast<float>(value.intValue);
        case kFloat: return value.floatValue;
        case kString: return static_cast<float>(std::strtod(value.stringValue.c_str(), nullptr));
        default: return defaultValue;
    }
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = m_Values.find(key);
    if (found == m_Values.end()) {
        return defaultValue;
    }
    const Value& value = found->second;
    switch (value.type) {
        case kInt: return IntToString(value.intValue);
        case kFloat: return FormatString("%f", static_cast<double>(value.floatValue));
        case kString: return value.stringValue;
        default: return defaultValue;
    }
}

bool PlayerPrefs::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (m_Values.erase(key) != 0) {
        m_Changed = true;
    }
}

void PlayerPrefs::DeleteAll() {
    if (!m_Values.empty()) {
        m_Values.clear();
        m_Changed = true;
    }
}

void PlayerPrefs::Sync(const std::string& path) {
    if (m_Changed) {
        WriteFile(path);
    } else {
        ReadFile(path);
    }
}

std::string PlayerPrefs::ToFileText() const {
    std::string text = "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n";
    for (const auto& entry : m_Values) {
        const Value& value = entry.second;
        if (value.type < kInt || value.type > kString) {
            continue;
        }
        text += "\t<pref name=\"" + EscapeAttribute(entry.first) + "\" type=\"" + kTypeNames[value.type] + "\">";
        if (value.type == kInt) {
            text += IntToString(value.intValue);
        } else if (value.type == kFloat) {
            text += FormatFloat(value.floatValue);
        } else {
            text += Base64Encode(value.stringValue);
        }
        text += "</pref>\n";
    }
    text += "</orvex_prefs>";
    return text;
}

bool PlayerPrefs::WriteFile(const std::string& path) const {
    std::string temporary = path + ".tmp";
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        return false;
    }
    bool written = WriteAll(descriptor, ToFileText()) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool PlayerPrefs::ReadFile(const std::string& path) {
    ConsolePrintf("Loading in pref's!\n");
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return false;
    }
    int versionMajor = 0;
    int versionMinor = 0;
    root->QueryIntAttribute("version_major", &versionMajor);
    root->QueryIntAttribute("version_minor", &versionMinor);
    bool encoded = versionMajor > 0 && versionMinor > 0;
    for (const TiXmlElement* pref = root->FirstChildElement("pref"); pref; pref = pref->NextSiblingElement("pref")) {
        const char* name = pref->Attribute("name");
        const char* type = pref->Attribute("type");
        if (name == nullptr || type == nullptr) {
            continue;
        }
        const char* text = pref->GetText();
        Value value;
        if (StrICmp(type, "int") == 0) {
            value.type = kInt;
            value.intValue = text ? TextToInt(text) : 0;
        } else if (StrICmp(type, "float") == 0) {
            value.type = kFloat;
            value.floatValue = text ? static_cast<float>(std::strtod(text, nullptr)) : 0.0f;
        } else if (StrICmp(type, "string") == 0) {
            // An empty string is written as an element without text; it reads back empty.
            value.type = kString;
            if (text != nullptr) {
                value.stringValue = encoded ? Base64Decode(text) : std::string(text);
            }
        } else {
            continue;
        }
        m_Values[name] = value;
    }
    return true;
}

std::string PlayerPrefs::FileName(const std::string& productName) {
    std::string name = Trim(productName, " \t");
    ReplaceAll(name, " ", "_");
    return name + ".conf";
}

std::string PlayerPrefs::FilePath(const std::string& productName) {
    std::string folder = systeminfo::GetPersistentDataFolder();
    if (!folder.empty() && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        ErrorString(FormatString("The save folder %s cannot be made", folder.c_str()));
    }
    return JoinPath(folder, FileName(productName));
}

PlayerPrefs& PlayerPrefs::Get() {
    static PlayerPrefs store;
    return store;
}

void SyncPlayerPrefs() { PlayerPrefs::Get().Sync(PlayerPrefs::FilePath(GetProductName())); }
