#pragma once
// A UserInterface for tests and for kq7cli: records every message and
// answers from a queue of prepared answers (or a fixed default answer).

#include <deque>
#include <string>
#include <vector>

#include "core/UserInterface.h"

namespace kq::core {

class ScriptedUserInterface : public UserInterface {
public:
    struct Shown {
        MessageKind kind;
        std::string text;
        std::uint32_t buttons;
    };

    // Answers given in order; when none is left, defaultAnswer is given.
    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::Yes;
    // Escape presses to report, one per call of escapePressed(), in order.
    std::deque<bool> escapes;
    std::vector<Shown> shown;
    int eventsProcessed = 0;

    Answer message(MessageKind kind, const std::string& text, std::uint32_t buttons) override {
        shown.push_back({kind, text, buttons});
        if (answers.empty()) return defaultAnswer;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void processEvents() override { ++eventsProcessed; }
    bool escapePressed() override {
        if (escapes.empty()) return false;
        bool e = escapes.front();
        escapes.pop_front();
        return e;
    }
    // The texts shown, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& s : shown) t.push_back(s.text);
        return t;
    }
};

}  // namespace kq::core
