#pragma once

#include <QString>

// Result codes of a communication run: message of each code, the split of
// codes 0..19 into upload and download states, success predicates and the two
// writers of the return-code file and the result page.
namespace USorvaneErr {

inline constexpr int SE_ErrCount = 50;
// UTF-8 texts of codes 0..49.
extern const char *const SE_ErrStr[SE_ErrCount];

// Which copy of the table: the shared one, or the communication client's own
// (codes 0..45 only; code 40 reads "Servidor Sorvane está fora do ar para manutenção").
enum class MessageTable { Standard, Client };

QString GetSorvaneErrorCodeStr(int code, MessageTable table = MessageTable::Standard);
void SplitSorvaneErrorCode(int code, int &upload, int &download);
bool SorvaneUploadOk(int code);
bool SorvaneDownloadOk(int code);
bool SorvaneConnectionOk(int code);

// The eight lines of the return-code file (Windows-1252, CR LF). The file is
// replaced as a whole, so a reader never sees half of it. false on any
// input/output error; nothing is thrown.
bool WriteExitCodeFile(int code, const QString &fileName, MessageTable table = MessageTable::Standard);
// The result page, written the same way.
bool WriteExitCodeHTML(int code, const QString &fileName, const QString &extra,
                       MessageTable table = MessageTable::Standard);

} // namespace USorvaneErr
