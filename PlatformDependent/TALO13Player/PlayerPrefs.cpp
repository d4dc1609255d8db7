/*
 * Keeps preferences in a map ordered by key and moves them to and from a small XML file. Setters
 * and getters touch the map alone; Sync picks between writing the file, once something has
 * changed, and reading it. A read passes a check of file kind and size, a check of nesting depth
 * and then the XML parser before a value enters the map. A write builds the whole text in memory
 * first. ToFileText and ReadFile have to agree on the format: the version numbers on the root tell
 * the reader that string values are Base64.
 */
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"

#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "Runtime/Utilities/Base64.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/StringUtility.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by ValueType, so the order must follow the enum. Index 0 belongs to a Value whose type
// was not set, which ToFileText skips before it looks here.
const char* const kTypeNames[] = {"", "int", "float", "string"};

// A value out of int's range saturates instead of being undefined.
int SaturatedInt(double value) {
    // NaN compares false with both limits and would reach the cast, so it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are exact in a double, so the comparison itself does not round: 3e9 gives
    // 2147483647, and 2.9 falls through to the cast and gives 2.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0. With a 64-bit
// long, "3000000000" is clamped to 2147483647 instead of being cut to its low bits.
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
                // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where
                // char is signed and would be taken for control bytes. A tab becomes "&#x9;"; the
                // longest reference, "&#x1F;", needs seven bytes with its NUL.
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
    // Six significant digits: 0.1f is written as "0.1", and 1234567.0f as "1.23457e+06", which
    // reads back as 1234570.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// A write may take fewer bytes than it was offered, so the loop goes on from where the last one
// stopped: of 10 bytes with 6 taken, the next call offers 4 from offset 6. An interrupted call is
// repeated; a count of 0 ends in failure, since repeating it could loop forever.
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

// The root and its entries.
const int kMaximumDepth = 2;
// 67108864 bytes; a file of exactly this size is still read. The limit bounds the buffer that
// ReadPrefsText allocates.
const off_t kMaximumFileSize = 64 * 1024 * 1024;

// The whole file, when it is a regular file of a size a store could have written. A missing
// file is the first start and says nothing.
bool ReadPrefsText(const std::string& path, std::string& text) {
    // O_NONBLOCK keeps the open from waiting when the path names a pipe without a writer. The kind
    // of file is checked afterwards on the descriptor, so the check and the reads concern the same
    // file even if the name is replaced in between.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT) {
            ErrorString(FormatString("The preferences file %s cannot be opened", path.c_str()));
        }
        return false;
    }
    struct stat info;
    bool usable = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaximumFileSize;
    if (!usable) {
        ErrorString(FormatString("The preferences file %s is not a regular file of at most %lld bytes", path.c_str(),
                                 static_cast<long long>(kMaximumFileSize)));
    } else {
        // The size is the one fstat gave: bytes appended later are not read, and when the file
        // ends earlier the second resize drops the unfilled tail.
        text.resize(static_cast<size_t>(info.st_size));
        size_t length = 0;
        while (length < text.size()) {
            ssize_t count = ::read(descriptor, &text[length], text.size() - length);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            length += static_cast<size_t>(count);
        }
        text.resize(length);
    }
    ::close(descriptor);
    return usable;
}

// How deep elements nest, counted over tags as the reader meets them: comments, CDATA,
// declarations and quoted attribute values do not count.
int ElementDepth(const std::string& text) {
    // For a root that holds two entries the depth goes 1, 2, 1, 2, 1, 0 and the result is 2, the
    // deepest that ReadFile accepts. Text without tags gives 0.
    int depth = 0;
    int deepest = 0;
    size_t position = 0;
    while ((position = text.find('<', position)) != std::string::npos) {
        // Comments and CDATA must be tested before the plain "<!" case, which would end them at
        // their first '>' and count the tags inside them as elements.
        if (text.compare(position, 4, "<!--") == 0) {
            position = text.find("-->", position + 4);
        } else if (text.compare(position, 9, "<![CDATA[") == 0) {
            position = text.find("]]>", position + 9);
        } else if (text.compare(position, 2, "<!") == 0 || text.compare(position, 2, "<?") == 0) {
            position = text.find('>', position + 2);
        } else if (text.compare(position, 2, "</") == 0) {
            // Held at 0 so that stray closing tags cannot hide later nesting: two of them followed
            // by three opening tags count as 3, where a running -2 would give 1.
            depth = std::max(depth - 1, 0);
            position = text.find('>', position + 2);
        } else {
            char quote = 0;
            size_t end = position + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    // Inside quotes only the same quote character ends the value, so a '>' or the
                    // other kind of quote in a name does not end the tag.
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // The slash must stand directly before the '>'. Such a tag opens no level, since no
            // closing tag will follow to take it back. A tag cut off by the end of the text counts
            // as opened.
            const bool selfClosing = end < text.size() && text[end - 1] == '/';
            if (!selfClosing) {
                deepest = std::max(deepest, ++depth);
            }
            position = end;
        }
        // A comment, CDATA section, declaration or closing tag without its end runs to the end of
        // the text, so the depth found so far stands.
        if (position == std::string::npos) {
            break;
        }
    }
    return deepest;
}

}  // namespace

// The three TrySet methods all store through here. The whole Value is replaced, type included: a
// key set as an int and then as a string is a string. Setting the value a key already has still
// counts as a change.
bool PlayerPrefs::Set(const std::string& key, const Value& value) {
    // XML has no way to write a NUL byte: such a key would not read back.
    if (key.find('\0') != std::string::npos) {
        ErrorString(FormatString("The preference key \"%s\" holds a NUL byte and is not stored", key.c_str()));
        return false;
    }
    m_Values[key] = value;
    m_Changed = true;
    return true;
}

bool PlayerPrefs::TrySetInt(const std::string& key, int value) {
    Value stored;
    stored.type = kInt;
    stored.intValue = value;
    return Set(key, stored);
}

bool PlayerPrefs::TrySetFloat(const std::string& key, float value) {
    Value stored;
    stored.type = kFloat;
    stored.floatValue = value;
    return Set(key, stored);
}

bool PlayerPrefs::TrySetString(const std::string& key, const std::string& value) {
    Value stored;
    stored.type = kString;
    stored.stringValue = value;
    return Set(key, stored);
}

// Converts from whatever type is stored: a float 2.9 gives 2 and the string "12" gives 12. The
// default is for a missing key, not for text that is no number, which gives 0.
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

// Ints above 16777216 may round, as a float has 24 bits of precision: 16777217 gives 16777216.
// Text that does not start with a number gives 0, not the default.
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
        // Six decimals, unlike the file's shorter form: 0.5f gives "0.500000".
        case kFloat: return FormatString("%f", static_cast<double>(value.floatValue));
        case kString: return value.stringValue;
        default: return defaultValue;
    }
}

bool PlayerPrefs::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    // Deleting a key that is not there is no change, so it does not turn the next Sync from a read
    // into a write.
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

// The first load has to come before any set or delete. After one of them Sync writes the store
// over the file, and keys that only the file held are lost. Neither branch clears m_Changed, so a
// write that failed is tried again at the next Sync. A read merges into the map.
void PlayerPrefs::Sync(const std::string& path) {
    if (m_Changed) {
        WriteFile(path);
    } else {
        ReadFile(path);
    }
}

// The entries follow the map's key order, so equal stores give equal text. An int 7 is written as
// "7", and the string "hi" as "aGk=".
std::string PlayerPrefs::ToFileText() const {
    std::string text = "<orvex_prefs version_major=\"1\" version_minor=\"1\">\n";
    for (const auto& entry : m_Values) {
        const Value& value = entry.second;
        // Also keeps the type within kTypeNames, which is indexed just below.
        if (value.type < kInt || value.type > kString) {
            continue;
        }
        text += "\t<pref name=\"" + EscapeAttribute(entry.first) + "\" type=\"" + kTypeNames[value.type] + "\">";
        if (value.type == kInt) {
            text += IntToString(value.intValue);
        } else if (value.type == kFloat) {
            text += FormatFloat(value.floatValue);
        } else {
            // Base64 keeps markup characters, line breaks and control bytes of the value out of
            // the XML text, so string values need no escaping.
            text += Base64Encode(value.stringValue);
        }
        text += "</pref>\n";
    }
    text += "</orvex_prefs>";
    return text;
}

bool PlayerPrefs::WriteFile(const std::string& path) const {
    std::string temporary = path + ".tmp";
    // O_EXCL makes the open fail when the name exists, even as a link, so the text goes into a
    // file made by this call. The process's umask still narrows the 0666 mode.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int descriptor = ::open(temporary.c_str(), flags, 0666);
    // One left by a save that was killed, or planted: the name goes, never what it points at.
    if (descriptor < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) {
        descriptor = ::open(temporary.c_str(), flags, 0666);
    }
    if (descriptor < 0) {
        return false;
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on a file whose content was never stored.
    bool written = WriteAll(descriptor, ToFileText()) && ::fsync(descriptor) == 0;
    // close stands first in the expression so that it also runs after a failed write. Its own
    // failure counts too, as some file systems report a write error only then.
    written = ::close(descriptor) == 0 && written;
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step. On failure the old file is still in place and only the
    // temporary one is removed.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Each return of false comes before the first value is stored, so a refused file leaves the map as
// it was.
bool PlayerPrefs::ReadFile(const std::string& path) {
    ConsolePrintf("Loading in pref's!\n");
    std::string text;
    if (!ReadPrefsText(path, text)) {
        return false;
    }
    // The reader recurses once per level: a deep file would overflow the stack at every start.
    if (ElementDepth(text) > kMaximumDepth) {
        ErrorString(FormatString("The preferences file %s nests deeper than %d elements and is not read",
                                 path.c_str(), kMaximumDepth));
        return false;
    }
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) {
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        return false;
    }
    // A missing attribute leaves its variable alone, so a root without versions counts as 0.0.
    int versionMajor = 0;
    int versionMinor = 0;
    root->QueryIntAttribute("version_major", &versionMajor);
    root->QueryIntAttribute("version_minor", &versionMinor);
    // Both numbers must be above 0: 1.1 has its strings decoded, while 1.0 or no version has them
    // taken as they stand.
    bool encoded = versionMajor > 0 && versionMinor > 0;
    for (const TiXmlElement* pref = root->FirstChildElement("pref"); pref; pref = pref->NextSiblingElement("pref")) {
        const char* name = pref->Attribute("name");
        const char* type = pref->Attribute("type");
        // An entry without a name or type, or with an unknown type, is skipped; the others still
        // load.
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
        // When a name occurs twice, the later entry wins. m_Changed stays untouched, since loading
        // is not a change that needs writing back.
        m_Values[name] = value;
    }
    return true;
}

std::string PlayerPrefs::FileName(const std::string& productName) {
    std::string name = Trim(productName, " \t");
    ReplaceAll(name, " ", "_");
    // One file name in the save folder, whatever the data names.
    ReplaceAll(name, "/", "_");
    // After the earlier steps " My Game/2.. " has become "My_Game_2..", and this one makes it
    // "My_Game_2__". An empty product name gives just ".conf".
    ReplaceAll(name, "..", "__");
    return name + ".conf";
}

std::string PlayerPrefs::FilePath(const std::string& productName) {
    std::string folder = systeminfo::GetPersistentDataFolder();
    // EEXIST is the usual result once the folder has been made. mkdir makes the last folder only,
    // so its parent must exist. A failure is logged and the path still returned; the later open
    // then fails.
    if (!folder.empty() && ::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        ErrorString(FormatString("The save folder %s cannot be made", folder.c_str()));
    }
    return JoinPath(folder, FileName(productName));
}

PlayerPrefs& PlayerPrefs::Get() {
    // Built at the first call. The store has no lock of its own, so callers on different threads
    // must take turns.
    static PlayerPrefs store;
    return store;
}

// The path is worked out anew at each call, so the product name must be known before the first
// sync.
void SyncPlayerPrefs() { PlayerPrefs::Get().Sync(PlayerPrefs::FilePath(GetProductName())); }
