#include "cli/InfoNode.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kilosynth::cli {

namespace {

// The length of the well-formed UTF-8 sequence at `at` (overlong forms,
// surrogates and code points beyond U+10FFFF are not), or 0.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The second byte's range rules out overlong forms and surrogates.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(at + k) < 0x80 || byte(at + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// JSON text must be UTF-8, and a file name on Linux may be any bytes: a byte
// that is not part of well-formed UTF-8 becomes U+FFFD, the replacement
// character, so the output always parses.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

void newline(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

} // namespace

InfoNode InfoNode::integer(std::int64_t value) {
    return {Kind::Number, std::to_string(value)};
}

InfoNode InfoNode::single(float value) {
    if (std::isnan(value)) {
        return text("nan");
    }
    if (std::isinf(value)) {
        return text(value > 0 ? "inf" : "-inf");
    }
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return {Kind::Number, std::string(digits, result.ptr)};
}

InfoNode InfoNode::text(std::string value) {
    return {Kind::Text, std::move(value)};
}

InfoNode InfoNode::boolean(bool value) {
    return {Kind::Boolean, value ? "true" : "false"};
}

InfoNode InfoNode::object() {
    return {Kind::Object, {}};
}

InfoNode InfoNode::list() {
    return {Kind::List, {}};
}

InfoNode& InfoNode::add(std::string key, InfoNode value) {
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

InfoNode& InfoNode::push(InfoNode value) {
    items_.push_back(std::move(value));
    return items_.back();
}

std::string InfoNode::toJson() const {
    std::string out;
    appendJson(out, 0);
    return out + '\n';
}

void InfoNode::appendJson(std::string& out, int indent) const {
    switch (kind_) {
    case Kind::Number:
    case Kind::Boolean:
        out += value_;
        break;
    case Kind::Text:
        out += jsonString(value_);
        break;
    case Kind::Object: {
        out += '{';
        const char* separator = "";
        for (const auto& [key, value] : members_) {
            out += separator;
            newline(out, indent + 1);
            out += jsonString(key) + ": ";
            value.appendJson(out, indent + 1);
            separator = ",";
        }
        if (!members_.empty()) {
            newline(out, indent);
        }
        out += '}';
        break;
    }
    case Kind::List: {
        out += '[';
        const char* separator = "";
        for (const auto& item : items_) {
            out += separator;
            newline(out, indent + 1);
            item.appendJson(out, indent + 1);
            separator = ",";
        }
        if (!items_.empty()) {
            newline(out, indent);
        }
        out += ']';
        break;
    }
    }
}

std::string InfoNode::toText() const {
    std::string out;
    appendText(out, 0);
    return out;
}

// An object whose members are all plain values fits on one line
// ("env1: enabled true, delay 0, ..."); deeper objects nest by indentation,
// and a list of objects gets one line per item.
void InfoNode::appendText(std::string& out, int indent) const {
    const std::string margin(static_cast<std::size_t>(indent) * 2, ' ');
    for (const auto& [key, value] : members_) {
        out += margin + key + ":";
        if (value.kind_ == Kind::Object && value.hasNestedValues()) {
            out += '\n';
            value.appendText(out, indent + 1);
        } else if (value.kind_ == Kind::List && value.hasNestedValues()) {
            out += '\n';
            for (const auto& item : value.items_) {
                out += margin + "  - " + item.inlineText() + '\n';
            }
        } else {
            out += ' ' + value.inlineText() + '\n';
        }
    }
}

bool InfoNode::hasNestedValues() const {
    for (const auto& [key, value] : members_) {
        if (value.kind_ == Kind::Object || value.kind_ == Kind::List) {
            return true;
        }
    }
    for (const auto& item : items_) {
        if (item.kind_ == Kind::Object || item.kind_ == Kind::List) {
            return true;
        }
    }
    return false;
}

std::string InfoNode::inlineText() const {
    switch (kind_) {
    case Kind::Number:
    case Kind::Boolean:
        return value_;
    case Kind::Text: {
        // One fact a line: a control character in a file name shows as '?',
        // as `ls` shows it at a terminal.
        std::string shown = value_;
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = '?';
            }
        }
        return shown;
    }
    case Kind::Object: {
        std::string out;
        for (const auto& [key, value] : members_) {
            out += (out.empty() ? "" : ", ") + key + " " + value.inlineText();
        }
        return out.empty() ? "-" : out;
    }
    case Kind::List: {
        std::string out;
        for (const auto& item : items_) {
            out += (out.empty() ? "" : ", ") + item.inlineText();
        }
        return out.empty() ? "none" : out;
    }
    }
    return value_;
}

} // namespace kilosynth::cli
