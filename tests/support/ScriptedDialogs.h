#pragma once

#include "editor/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace kilosynth::test {

// Answers file choosers and questions from a script and records every
// chooser, message box and question the editor opened. Where nothing is
// scripted the user cancels. `Interface` is the dialogs interface to
// implement: the model's, or the window's, which adds its own dialogs.
template <class Interface = Dialogs> class ScriptedDialogs : public Interface {
public:
    using FileRequest = Dialogs::FileRequest;
    using MessageKind = Dialogs::MessageKind;
    using SaveChangesAnswer = Dialogs::SaveChangesAnswer;

    struct Message {
        MessageKind kind;
        std::string title;
        std::string text;
        std::string details;
    };

    std::optional<std::filesystem::path> askSaveFileName(const FileRequest& request) override {
        return answer(request);
    }
    std::optional<std::filesystem::path> askOpenFileName(const FileRequest& request) override {
        return answer(request);
    }
    void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                     const std::string& details) override {
        messages.push_back({kind, title, text, details});
    }
    SaveChangesAnswer askToSaveChanges(const std::string& title, const std::string& text,
                                       const std::string& details) override {
        saveChangesQuestions.push_back({MessageKind::Warning, title, text, details});
        return next(saveChangesAnswers, SaveChangesAnswer::Cancel);
    }
    bool askToProceed(const std::string& title, const std::string& text,
                      const std::string& details) override {
        proceedQuestions.push_back({MessageKind::Warning, title, text, details});
        return next(proceedAnswers, false);
    }

    // Each chooser or question takes the next answer of its kind.
    std::deque<std::optional<std::filesystem::path>> fileAnswers;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::deque<bool> proceedAnswers;

    std::vector<FileRequest> fileRequests;
    std::vector<Message> messages;
    std::vector<Message> saveChangesQuestions;
    std::vector<Message> proceedQuestions;

private:
    std::optional<std::filesystem::path> answer(const FileRequest& request) {
        fileRequests.push_back(request);
        return next(fileAnswers, std::optional<std::filesystem::path>());
    }

    template <class Answer> static Answer next(std::deque<Answer>& answers, Answer cancel) {
        if (answers.empty()) {
            return cancel;
        }
        Answer front = answers.front();
        answers.pop_front();
        return front;
    }
};

} // namespace kilosynth::test
