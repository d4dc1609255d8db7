#pragma once

#include <set>
#include <string>

// One problem found while shader text is scanned, parsed or built.
struct ShaderError {
    std::string message;
    std::string details;
    int line = -1;  // -1 when it belongs to no line
    bool warning = false;
    // Survives RemoveParseErrors.
    bool runtimeError = false;

    // Ordered by line, then message; line and message together identify an entry.
    bool operator<(const ShaderError& other) const {
        if (line != other.line) {
            return line < other.line;
        }
        return message < other.message;
    }
};

// The messages of one shader load, in line order and without repeats.
class ShaderErrorList {
public:
    typedef std::set<ShaderError> Entries;

    // No effect when an entry with the same line and message exists.
    void Add(const std::string& message, int line, bool warning, bool runtimeError);
    bool HasErrors() const;
    void RemoveParseErrors();

    const Entries& GetErrors() const { return m_Errors; }
    size_t Size() const { return m_Errors.size(); }
    bool Empty() const { return m_Errors.empty(); }
    void Clear() { m_Errors.clear(); }

private:
    Entries m_Errors;
};
