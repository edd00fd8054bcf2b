#pragma once

#include <QString>

class TextTable;

// How the compare window names a difference and shows its values: as the editors do, in the
// program's language. The names of ParGen.xml and of the rule attributes stay the hints.

// The caption of a ParGen.xml value in the parameter editor after its panel's header
// ("NTP (Network Time Protocol): Server URL", "Ethernet: IP Address, byte 3" for one byte of
// an address); the element name itself for a value the editor does not show.
QString paramCaption(const QString& element, const TextTable& texts);

// A stored value as the editor shows it: the list entry for a list, On or Off for a box,
// else the text itself.
QString paramShownValue(const QString& element, const QString& value, const TextTable& texts);

// "MQTT Publish, rule 4", from the table's element name and the 1-based row.
QString ruleCaption(const QString& table, int row, const TextTable& texts);

// The column title of a rule attribute in the topic editor ("Data Type" for "DataType").
QString ruleFieldCaption(const QString& table, const QString& attribute, const TextTable& texts);

// A rule value as the table shows it: On or Off for a check-box column.
QString ruleShownValue(const QString& table, const QString& attribute, const QString& value,
                       const TextTable& texts);
