// The three exchanges with the score server: log-in or registration
// (ServerSend2), upload of one score record (ServerSend) and download of one
// score table (ServerGet). Each cleans the stored account first, makes one
// HTTP/1.0 GET through its own Thttp and returns the body of the reply (the
// text between the first empty line and the next), or the empty text when no
// connection was made or the exchange ran out of time.
//
// The payloads are built by the caller: the two senders take upper-case
// hexadecimal text, the table download a decimal number. Anything else is
// refused without a connection, so nothing but those can reach the request.
// The payloads are scrambled, not encrypted: the scrambling keeps casual
// readers out, it is no secret from anyone who has the program.
#pragma once
#include <cstdint>
#include <string>

// Where the score server is: "name" or "name:port" (80 when none). The
// default is set here and can be replaced at build time, e.g.
//   cmake -DCMAKE_CXX_FLAGS='-DPELMORA_SCORE_HOST=\"scores.example.org\"' ...
#ifndef PELMORA_SCORE_HOST
#define PELMORA_SCORE_HOST "scores.pelmora.invalid"
#endif
extern std::string ScoreHost;

// The account field with each of the 17 characters the score server refuses
// ("*", double quote, "'", "-", "+", "&", "?", braces, brackets, "~", "#",
// backslash, "/", ":", ";") turned into "_"; the length never changes.
std::string StripLoginChars(const std::string& field);

std::string ServerSend(const std::string& data);
std::string ServerSend2(const std::string& data);
std::string ServerGet(const std::string& table);

// The body of a reply text: capture flips at every pair of line feeds, and
// the pairs themselves are never copied.
std::string ReplyBody(const std::string& reply);
