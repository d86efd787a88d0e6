/*
 * Builds the InvoiceLine that a statement table prints from one invoice item, reading the provider
 * and sector it names from ASSOCIATION and SECTEUR. Each of those items is read once per key and
 * then cached for as long as the Lookups lives. A missing item or an amount that is not whole
 * hundredths becomes a RunFailure naming the invoice. The failure's words are put together only
 * when it is thrown.
 */
#include "server/Lookups.h"

#include "base/Translation.h"
#include "data/DbError.h"
#include "server/Files.h"
#include "server/Money.h"

namespace server {

std::shared_ptr<talbreno::Record> ReadOrFail(talbreno::File& file, const std::string& key,
                                             const std::string& what) {
  // Wraps what in a lambda so that both overloads share one path.
  return ReadOrFail(file, key, [&] { return what; });
}

std::shared_ptr<talbreno::Record> ReadOrFail(talbreno::File& file, const std::string& key,
                                             const std::function<std::string()>& what) {
  try {
    return file.Read(key);
  } catch (const talbreno::DbError& error) {
    // Only a not-found error becomes a RunFailure; any other database error passes up unchanged.
    if (error.Number() != talbreno::kErrNotFound) throw;
    throw RunFailure(
        talbreno::Tr("{1}, which {2} does not hold (no item \"{3}\")", {what(), file.Name(), key}));
  }
}

std::int64_t Hundredths(const talbreno::DynamicArray& item, long attribute,
                        const std::function<std::string()>& what) {
  const std::string stored = item.Value(attribute);
  // ParseHundredths gives nothing for empty, blank or decimal text or for more than 13 digits, so
  // each of these fails here.
  if (const auto value = ParseHundredths(stored)) return *value;
  throw RunFailure(
      talbreno::Tr("{1}: attribute {2} holds \"{3}\", expected a whole number of "
                   "hundredths",
                   {what(), std::to_string(attribute), stored}));
}

Lookups::Lookups(talbreno::Database& database)
    : associations_(database.OpenFile("ASSOCIATION")), sectors_(database.OpenFile("SECTEUR")) {}

const talbreno::DynamicArray& Lookups::Cached(
    std::map<std::string, std::shared_ptr<talbreno::Record>>& cache, talbreno::File& file,
    const std::string& key, const std::function<std::string()>& what) {
  auto found = cache.find(key);
  // ReadOrFail runs before emplace, so a missing key throws with nothing cached, and a later
  // request for it reads the file again.
  if (found == cache.end()) found = cache.emplace(key, ReadOrFail(file, key, what)).first;
  // Map nodes do not move, and the map owns the record, so the reference stays valid while this
  // Lookups lives.
  return *found->second;
}

InvoiceLine Lookups::Line(const std::string& key, const talbreno::DynamicArray& invoice,
                          bool invoiceInFrancs, bool statementInFrancs) {
  namespace f = facturorg;
  const auto what = [&] { return talbreno::Tr("invoice {1}", {key}); };
  InvoiceLine line;
  line.key = key;
  line.civilAide = invoice.Value(f::kCivilAide);
  line.name = invoice.Value(f::kNomPrenom);
  line.period = invoice.Value(f::kPeriode);
  line.accord = invoice.Value(f::kAccord);

  const std::string providerKey = invoice.Value(f::kAssociation);
  const auto& provider = Cached(association_, *associations_, providerKey, [&] {
    return talbreno::Tr("{1} names the provider {2}", {what(), providerKey});
  });
  line.provider = provider.Value(association::kNomCourt);
  // A provider with no short name prints its full name.
  if (line.provider.empty()) line.provider = provider.Value(association::kNom);
  const std::string sectorKey = invoice.Value(f::kSecteur);
  line.sector = Cached(sector_, *sectors_, sectorKey, [&] {
                  return talbreno::Tr("{1} names the sector {2}", {what(), sectorKey});
                }).Value(secteur::kLibelle);
  line.hoursPlanned = Hundredths(invoice, f::kHeuresAccord, what);
  line.gir = invoice.Value(f::kGirAccord);

  line.hoursDone = Hundredths(invoice, f::kHeures, what);
  line.rate = Hundredths(invoice, f::kTauxHoraire, what);
  line.gross = Hundredths(invoice, f::kMontantBrut, what);
  line.shareRate = Hundredths(invoice, f::kTauxParticipation, what);
  line.share = Hundredths(invoice, f::kParticipation, what);
  line.net = Hundredths(invoice, f::kMontantNet, what);
  // Only rate, gross and share are money; hours and the share rate stay as stored. For example, a
  // gross of 65596 centimes becomes 65596*100000/655957, which is 10000.05 and rounds to 10000
  // cents.
  if (invoiceInFrancs && !statementInFrancs) {
    line.rate = FrancsToEuroCents(line.rate);
    line.gross = FrancsToEuroCents(line.gross);
    line.share = FrancsToEuroCents(line.share);
    // Converted separately, gross less share keeps the row adding up to the cent.
    line.net = line.gross - line.share;
  }
  return line;
}

}  // namespace server
