/*
 * Joins a location and a message into one line, logs it at once in Log mode, and keeps it in
 * problems_ in both modes.
 */
#include "engine/data/Diagnostics.h"

#include "engine/core/Log.h"

namespace engine {

std::string Diagnostics::Format(const ContentLocation& where, std::string_view message) {
    std::string text;
    for (const std::string* part : {&where.file, &where.object, &where.field}) {
        if (part->empty()) continue;
        text += *part;
        text += ": ";
    }
    text += message;
    return text;
}

void Diagnostics::Report(const ContentLocation& where, std::string_view message) {
    ReportText(Format(where, message));
}

void Diagnostics::ReportText(std::string text) {
    // Logged first, since the next line moves the text away.
    if (mode_ == Mode::Log) Log::Error(text);
    problems_.push_back(std::move(text));
}

}  // namespace engine
