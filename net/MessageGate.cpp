// The checks of a received message, and the log line and resync of a refusal.
#include "MessageGate.h"

#include "Logging.h"

namespace {

MessageGate::Outcome Refused(const std::string& why, std::uint32_t sender, char letter)
{
    MessageGate::Outcome outcome;
    outcome.statusText = "Message from player " + std::to_string(sender) + " refused: " + why;
    logit_text(
        LogErrorAndEngine, false, SeverityWarning, 0, __FILE__, __LINE__, __func__,
        "Network: refused message '" + std::string(1, letter) + "' from player " + std::to_string(sender) + ": " + why);
    return outcome;
}

} // namespace

MessageGate::Outcome MessageGate::Receive(std::string_view text, std::uint32_t sender, const MessageLimits& limits,
                                          const MessageAuthority::Session& session)
{
    // Older senders end each text with its NUL; no text holds one inside.
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    const char letter = text.empty() ? '?' : text.front();
    if (text.find('\0') != std::string_view::npos)
        return Refused("a NUL byte inside the text", sender, letter);
    MessageParser::Result parsed = MessageParser::Parse(text, limits);
    if (parsed.status == MessageParser::Status::Unknown) {
        Outcome ignored;
        ignored.verdict = Verdict::Ignore;
        return ignored;
    }
    // A sender that may not send the letter at all is refused as such, readable or not.
    ProtocolMessage byLetter = parsed.message;
    if (parsed.status != MessageParser::Status::Ok)
        byLetter.player = sender;
    if (const std::string refusal = MessageAuthority::Refusal(byLetter, sender, session); !refusal.empty())
        return Refused(refusal, sender, letter);
    if (parsed.status != MessageParser::Status::Ok) {
        Outcome outcome = Refused(parsed.error, sender, letter);
        const bool isHost = session.localId == session.hostId;
        outcome.resyncTo = isHost ? sender : 0;
        outcome.resyncFrom = isHost ? 0 : session.hostId;
        return outcome;
    }
    Outcome applied;
    applied.verdict = Verdict::Apply;
    applied.message = std::move(parsed.message);
    return applied;
}
