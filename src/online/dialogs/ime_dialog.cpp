/*
 * Drives one text entry from Open to a single result code. Poll steps the running entry through
 * Update, or lets it run out through PollClosing once the owner has asked to close. When the
 * engine stops, Update copies the confirmed text into a bounded buffer, checks it if asked to, and
 * keeps it in acceptedText. The result is settled before the state becomes finished, so owners
 * wait for that state.
 */
#include "online/dialogs/ime_dialog.h"

#include <array>
#include <cstring>

#include "files/word_filter.h"

namespace {
constexpr size_t kCandidateBytes = 2 * kNetImeMaxLength + 2;
}  // namespace

bool CNetworkMenuImeDialog::Open(const std::string& initialText, bool checkText) {
    state = kNetImeIdle;
    result = kNetImeNone;
    acceptedText.clear();
    maxLength = kNetImeMaxLength;
    check = checkText;
    ime.SetInitialText(initialText);
    ime.SetDefaultMaxLength();
    // Everything from the last entry is already cleared here, so a failed open leaves no old text
    // or result behind.
    if (!ime.Open()) return false;
    result = kNetImeEntering;
    state = kNetImeRunning;
    return true;
}

void CNetworkMenuImeDialog::Poll() {
    if (state == kNetImeRunning) Update();
    else if (state == kNetImeClosing) PollClosing();
}

void CNetworkMenuImeDialog::PollClosing() {
    if (ime.IsActive()) {
        ime.Update();
        return;
    }
    result = kNetImeClosed;
    state = kNetImeFinished;
}

std::string CNetworkMenuImeDialog::Candidate() const {
    // The working text with its terminator must fit the buffer, or the
    // candidate stays empty. The checks read the whole buffer.
    std::string candidate(size_t(2 * maxLength + 2), '\0');
    // With the 34-byte buffer, 33 bytes still fit beside the terminator; 34 leave the candidate
    // empty.
    if (ime.resultText.size() + 1 <= candidate.size())
        std::memcpy(candidate.data(), ime.resultText.data(), ime.resultText.size());
    return candidate;
}

bool CNetworkMenuImeDialog::PassesCheck(const std::string& candidate) const {
    const bool clean = WordFilter_IsClean(candidate.c_str(), false);
    const bool fewNumbers = WordFilter_CheckPhoneNumber(candidate.c_str(), uint32_t(candidate.size()));
    return clean && fewNumbers;
}

void CNetworkMenuImeDialog::Update() {
    // The engine's result is looked at on the frame its update returns false, not before.
    if (ime.Update()) return;
    switch (ime.result) {
        case kImeConfirmed: {
            const std::string candidate = Candidate();
            if (check && !PassesCheck(candidate)) {
                result = kNetImeRefused;
            } else {
                // Going through c_str drops the zero padding: a 5-byte text is kept as 5 bytes,
                // not 34.
                acceptedText.assign(candidate.c_str());
                result = kNetImeAccepted;
            }
            break;
        }
        case kImeCancelled: result = kNetImeCancelled; break;
        default: result = kNetImeNoResult; break;
    }
    state = kNetImeFinished;
}

const char* CNetworkMenuImeDialog::GetText() {
    textOut[0] = '\0';
    const char* text = ime.GetText();
    const size_t length = strnlen(text, kImeTextBytes);
    // A text with no terminator within the limit is shown as empty, not cut short.
    if (length < kImeTextBytes) std::memcpy(textOut, text, length + 1);
    return textOut;
}

void CNetworkMenuImeDialog::Reset() {
    state = kNetImeIdle;
    result = kNetImeNone;
    acceptedText.clear();
    maxLength = 0;
    check = false;
}

CNetworkMenuImeDialog& NetMenuImeDialog_Get(int32_t index) {
    static std::array<CNetworkMenuImeDialog, kNetMenuImeDialogs> dialogs;
    // The index wraps, so 2 gives the first dialog again.
    return dialogs[size_t(index) % kNetMenuImeDialogs];
}
