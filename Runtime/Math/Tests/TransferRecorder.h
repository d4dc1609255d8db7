#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// A stand-in transfer for the tests: lists what a type's Transfer visits, one line per field
// ("name Type flags"), nested records indented, and can feed stored values into leaf fields
// by path ("key3.rgba") the way a reader would.
class TransferRecorder {
public:
    std::vector<std::string> lines;
    std::map<std::string, double> storedValues;

    template <class T>
    void Transfer(T& value, const char* name, int flags = 0) {
        std::string path = m_Prefix.empty() ? name : m_Prefix + "." + name;
        if constexpr (std::is_arithmetic_v<T>) {
            lines.push_back(Indent() + name + " " + BasicTypeName<T>() + " " + std::to_string(flags));
            auto stored = storedValues.find(path);
            if (stored != storedValues.end()) value = static_cast<T>(stored->second);
        } else {
            lines.push_back(Indent() + name + " " + T::GetTypeString() + " " + std::to_string(flags));
            std::string savedPrefix = m_Prefix;
            m_Prefix = path;
            ++m_Depth;
            value.Transfer(*this);
            --m_Depth;
            m_Prefix = savedPrefix;
        }
    }

    void SetVersion(int version) { lines.push_back(Indent() + "version " + std::to_string(version)); }
    void Align() { lines.push_back(Indent() + "align"); }

private:
    template <class T>
    static const char* BasicTypeName() {
        if constexpr (std::is_same_v<T, float>) return "float";
        if constexpr (std::is_same_v<T, uint8_t>) return "UInt8";
        if constexpr (std::is_same_v<T, uint16_t>) return "UInt16";
        if constexpr (std::is_same_v<T, uint32_t>) return "UInt32";
        return "other";
    }
    std::string Indent() const { return std::string(m_Depth * 2, ' '); }

    std::string m_Prefix;
    int m_Depth = 0;
};

// The lines a record's fields produce at the top level.
template <class T>
std::vector<std::string> RecordFields(T& value) {
    TransferRecorder recorder;
    value.Transfer(recorder);
    return recorder.lines;
}
