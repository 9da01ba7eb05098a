#pragma once

#include <span>

// One user-interface message in the four language sets (UTF-8 texts).
struct cMessage {
    int number;
    const char* norwegian;
    const char* finnish;
    const char* swedish;
    const char* english;
};

namespace sorvand {

const cMessage* findMessage(int number);
std::span<const cMessage> allMessages();

} // namespace sorvand
