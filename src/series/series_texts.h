#pragma once

// The series' messages in the text table.
namespace SeriesText {
constexpr int AtCell = 6400;             // "%1" line, "%2" column, "%3" column name, "%4" what
constexpr int AtLine = 6401;             // "%1" line, "%2" what
constexpr int MissingColumn = 6402;      // "%1" placeholder, "%2" where, "%3" the spreadsheet
constexpr int NoNameColumn = 6403;       // "%1" the spreadsheet
constexpr int ColumnTwice = 6404;        // "%1" column name
constexpr int NameTwice = 6405;          // "%1" name, "%2" the first line
constexpr int TemplateItself = 6406;     // "%1" name
constexpr int NotMade = 6407;            // "%1" configuration, "%2" reason
constexpr int NoRows = 6408;             // "%1" the spreadsheet
constexpr int ValueNotTaken = 6409;      // "%1" parameter, "%2" value, "%3" what it takes
constexpr int ControlCharacter = 6410;   // "%1" character, "%2" position
constexpr int UnnamedColumnValue = 6411; //
constexpr int TooManyRows = 6412;        // "%1" the most rows
constexpr int FieldTooLong = 6413;       // "%1" the most characters
constexpr int TooManyFields = 6414;      // "%1" the most fields
constexpr int NotAFolder = 6415;         // "%1" name
constexpr int Created = 6416;
constexpr int Updated = 6417;
constexpr int Unchanged = 6418;
constexpr int Failed = 6419;
constexpr int MoreFieldsThanColumns = 6420;
constexpr int CertificateLink = 6422; // "%1" the template's certificate entry
constexpr int RewrittenOnly = 6423;
} // namespace SeriesText
