#pragma once

#include "orbalink/Orbalink.h"
#include "run/Refusal.h"
#include "run/Request.h"

// The checks every run passes before it bills anything, whichever host asked for it. Each
// fails with Refused, naming the input and what was expected.
namespace talbreno::run {

// "yyyymm": six digits, the month 01 to 12, the year from 1960 to next year.
void CheckPeriod(const std::string& period);

// A code that goes into selection sentences, archive keys and the server's command line
// (fund, entity, activity): not empty, no blank (the server splits its command line at
// blanks), no double quote (it would end a quoted value of a sentence), no multi-value mark.
void CheckCode(Code which, const std::string& code);

// One to four fund codes, each a valid code.
void CheckFunds(const std::vector<std::string>& funds);

// The request alone, before anything is opened.
void CheckRequest(const Request& request);

// A first printing's texts against the database it runs on: each text its statements print
// from the département's, the funds' and the activities' items fits its place on the page. A
// reprint prints the statements as they were archived.
void CheckTextsFit(orbalink::Store& store, const Request& request);

// The request against the database it runs on: every fund a paying fund of ORGPRISECHARGE
// (or, for a reprint, one the archive holds statements of), the entity the one the
// département's texts name (a database whose texts name none takes any), and the changeover
// day to the euro a day number when it is set.
void CheckCodesKnown(orbalink::Store& store, const Request& request);

// An attribute of a reference item; "" when the file or the item is not there (a database
// that never recorded it).
std::string AttributeOf(orbalink::Store& store, const std::string& file, const std::string& item,
                        long attribute);

}  // namespace talbreno::run
