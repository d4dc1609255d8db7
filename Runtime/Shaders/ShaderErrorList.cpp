/*
 * Collects shader messages in a sorted set, tells whether one of them is more than a warning, and
 * drops those not marked as runtime errors.
 */
#include "Runtime/Shaders/ShaderErrorList.h"

void ShaderErrorList::Add(const std::string& message, int line, bool warning, bool runtimeError) {
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.runtimeError = runtimeError;
    m_Errors.insert(error);
}

bool ShaderErrorList::HasErrors() const {
    for (const ShaderError& error : m_Errors) {
        if (!error.warning) {
            return true;
        }
    }
    return false;
}

void ShaderErrorList::RemoveParseErrors() {
    for (Entries::iterator it = m_Errors.begin(); it != m_Errors.end();) {
        if (it->runtimeError) {
            ++it;
        } else {
            // erase returns the entry after the removed one; incrementing the erased iterator
            // would be undefined.
            it = m_Errors.erase(it);
        }
    }
}
