/*
 * Fills an empty store with made-up but consistent records to try statements on: reference data,
 * providers (ASSOCIATION), beneficiaries (CIVILAIDE) with their care plans (ACCORD), then invoices
 * (FACTURORG) and the last statement number given (NUMEROFACT). DemoBuilder draws every value from
 * one Random seeded from the options, so the same options give the same database. Each draw
 * consumes the sequence, so changing the order or number of draws changes every value after it.
 * The steps must run in Build's order: beneficiaries hold indices into the providers, and invoices
 * read the beneficiaries. Periods whose first day comes before kChangeoverDay are priced in
 * francs, later ones in euros.
 */
#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

#include "data/DynamicArray.h"
#include "server/ArchiveRecord.h"
#include "server/DemoNames.h"
#include "server/DemoReference.h"
#include "server/Files.h"
#include "server/Money.h"
#include "server/Server.h"

namespace server {
namespace {

using talbreno::DynamicArray;
using namespace server::demo;

constexpr std::int64_t kFrancsPerEuroTimes100000 = 655957;

// Reads the items' weights as percentages against a roll from 0 to 99: with weights 60, 30 and 10,
// a roll of 75 passes the first (75 - 60 = 15) and lands on the second. A roll beyond the weights'
// sum falls to the last item; count must be at least 1.
template <typename T>
const T& Weighted(Random& random, const T* items, std::size_t count) {
  int roll = static_cast<int>(random.Below(100));
  for (std::size_t i = 0; i < count; ++i) {
    if (roll < items[i].weight) return items[i];
    roll -= items[i].weight;
  }
  return items[count - 1];
}

template <typename List>
const auto& Pick(Random& random, const List& list) {
  return list[random.Below(list.size())];
}

// Counts months from year 0 so that months add without date arithmetic: "200211" plus 3 gives 2002
// * 12 + 10 + 3 = 24037, which is year 24037 / 12 = 2003 and month 24037 % 12 + 1 = 2, so
// "200302".
std::string PeriodAfter(const std::string& first, long months) {
  const long index =
      std::stol(first.substr(0, 4)) * 12 + std::stol(first.substr(4, 2)) - 1 + months;
  return std::to_string(index / 12) + Padded(index % 12 + 1, 2);
}

struct Provider {
  std::string key;
  std::string sector;
  std::int64_t euroRate;  // cents an hour
};

struct Beneficiary {
  std::string key;
  std::string name;
  const Fund* fund;
  const Activity* activity;
  // An index into providers_, so the providers must exist before any beneficiary is drawn.
  std::size_t provider;
  std::string plan;
  std::int64_t hours;      // granted a month, hundredths
  std::int64_t shareRate;  // hundredths of a percent
  std::string gir;         // dependence level of the care plan
};

class DemoBuilder {
 public:
  DemoBuilder(orbalink::Store& store, const DemoOptions& options)
      : store_(store), options_(options), random_(options.seed) {}

  void Build() {
    Validate();
    WriteReferenceData(store_);
    Providers();
    Beneficiaries();
    Invoices();
  }

 private:
  void Validate() const {
    // Runs before anything is written: a count below 1 would leave Below with nothing to draw
    // from, and PeriodAfter and InFrancs read the period's digits at fixed places.
    if (options_.beneficiaries < 1 || options_.providers < 1 || options_.months < 1) {
      throw std::invalid_argument("the demo needs at least one beneficiary, provider and month");
    }
    const std::string& first = options_.firstPeriod;
    // The month is compared as text, which orders correctly because it is exactly two digits: "00"
    // and "13" are refused.
    if (first.size() != 6 || first.find_first_not_of("0123456789") != std::string::npos ||
        first.substr(4) < "01" || first.substr(4) > "12") {
      throw std::invalid_argument("the demo's first period \"" + first + "\" is not yyyymm");
    }
  }

  void Providers() {
    auto file = store_.OpenFile("ASSOCIATION");
    for (long p = 0; p < options_.providers; ++p) {
      const Town& town = Pick(random_, Towns());
      const ProviderKind& kind = Pick(random_, ProviderKinds());
      const std::string key = "A" + Padded(p + 1, 3);
      // Hourly rates from 1250 to 1750 cents in steps of 25, always in euros; InvoiceText converts
      // them for francs periods.
      providers_.push_back({key, town.sector, 1250 + 25 * random_.Between(0, 20)});
      file->Write(
          key, Item({{association::kNom, {std::string(kind.name) + " de " + town.name}},
                     {association::kNomCourt, {std::string(kind.abbreviation) + " " + town.name}},
                     {association::kAdresse,
                      {std::to_string(random_.Between(1, 60)) + " " + Pick(random_, Streets())}},
                     {association::kCodePostal, {town.postcode}},
                     {association::kVille, {town.name}},
                     {association::kSecteur, {town.sector}}}));
    }
  }

  void Beneficiaries() {
    auto people = store_.OpenFile("CIVILAIDE");
    auto plans = store_.OpenFile("ACCORD");
    for (long b = 0; b < options_.beneficiaries; ++b) {
      // Seven beneficiaries in ten are women.
      const bool woman = random_.Below(10) < 7;
      const std::string surname = Pick(random_, Surnames());
      const std::string first =
          woman ? Pick(random_, WomenFirstNames()) : Pick(random_, MenFirstNames());
      // A braced initializer evaluates its members left to right, so these draws keep this order
      // for a given seed. Granted hours run from 800 to 6000 hundredths a month, share rates from
      // 0 to 9000 hundredths of a percent in steps of 250.
      Beneficiary person{std::to_string(100001 + b),
                         surname + " " + first,
                         &Weighted(random_, Funds().data(), Funds().size()),
                         &Weighted(random_, Activities().data(), Activities().size()),
                         static_cast<std::size_t>(random_.Below(providers_.size())),
                         "P" + std::to_string(100001 + b),
                         100 * random_.Between(8, 60),
                         250 * random_.Between(0, 36),
                         {}};
      const Provider& provider = providers_[person.provider];
      const Town& town = Pick(random_, Towns());
      people->Write(
          person.key,
          Item({{civilaide::kNom, {surname}},
                {civilaide::kPrenom, {first}},
                {civilaide::kCivilite, {woman ? "Mme" : "M."}},
                {civilaide::kAdresse,
                 {std::to_string(random_.Between(1, 90)) + " " + Pick(random_, Streets())}},
                {civilaide::kCodePostal, {town.postcode}},
                {civilaide::kVille, {town.name}},
                {civilaide::kNaissance, {std::to_string(-random_.Between(9000, 20000))}},
                {civilaide::kOrga, {person.fund->code}},
                {civilaide::kSecteur, {provider.sector}}}));
      // Drawn after the person's record is written; moving this draw would shift every later value
      // for the same seed.
      person.gir = std::to_string(random_.Between(1, 4));
      plans->Write(person.plan,
                   Item({{accord::kCivilAide, {person.key}},
                         {accord::kAssociation, {provider.key}},
                         {accord::kActivite, {person.activity->code}},
                         {accord::kHeuresMois, {std::to_string(person.hours)}},
                         {accord::kGir, {person.gir}},
                         {accord::kDebut, {std::to_string(12000 + random_.Between(0, 300))}}}));
      beneficiaries_.push_back(std::move(person));
    }
  }

  // An explicit invoice count wins; otherwise each beneficiary gets one invoice per month.
  std::int64_t InvoiceCount() const {
    return options_.invoices > 0
               ? options_.invoices
               : static_cast<std::int64_t>(options_.beneficiaries) * options_.months;
  }

  std::int64_t FirstUnbilled(std::int64_t total) const {
    if (options_.unbilledInvoices >= 0)
      return std::max<std::int64_t>(0, total - options_.unbilledInvoices);
    // With months 3, total 10 and one unbilled month, billedMonths is 2 and the result is (2 * 10
    // + 2) / 3 = 7: invoice 7 is the first whose month, 7 * 3 / 10 = 2, is the third.
    const long billedMonths = std::max(0L, options_.months - options_.unbilledMonths);
    // The first invoice of the first unbilled month; months are spread evenly over the invoices.
    return (billedMonths * total + options_.months - 1) / options_.months;
  }

  void Invoices() {
    auto invoices = store_.OpenFile("FACTURORG");
    const std::int64_t total = InvoiceCount();
    const std::int64_t firstUnbilled = FirstUnbilled(total);
    const auto beneficiaryCount = static_cast<std::int64_t>(beneficiaries_.size());
    std::map<std::string, long> statements;  // billed statement numbers by fund, activity, period
    long lastNumber = 0;
    for (std::int64_t i = 0; i < total; ++i) {
      // Invoice i falls in month i * months / total, so each month holds a run of consecutive
      // invoices.
      const std::string period =
          PeriodAfter(options_.firstPeriod, static_cast<long>(i * options_.months / total));
      // Beneficiaries take turns: when total is beneficiaries times months, invoice i falls in
      // month i / beneficiaries and each beneficiary gets exactly one invoice a month.
      const Beneficiary& person = beneficiaries_[static_cast<std::size_t>(i % beneficiaryCount)];
      std::string billed;
      if (i < firstUnbilled) {
        const std::string prefix =
            std::string(kDemoEntity) + person.activity->code + person.fund->code + period;
        // All billed invoices of one entity, activity, fund and period share a statement, numbered
        // from 1 in order of first appearance; emplace leaves an existing number as it is.
        auto [found, added] = statements.emplace(prefix, lastNumber + 1);
        if (added) ++lastNumber;
        billed = prefix + StatementNumber(found->second);
      }
      // Unbilled invoices carry an empty statement reference.
      invoices->Write(Padded(i + 1, 7), InvoiceText(person, period, billed));
    }
    // Stores the highest statement number given, 0 when no invoice was billed.
    store_.OpenFile("NUMEROFACT")
        ->Write(numerofact::kBordereau,
                Item({{numerofact::kDernier, {std::to_string(lastNumber)}}}));
  }

  std::string InvoiceText(const Beneficiary& person, const std::string& period,
                          const std::string& billed) {
    const Provider& provider = providers_[person.provider];
    const bool francs = InFrancs(period);
    const std::int64_t rate =
        francs ? MulDivRounded(provider.euroRate, kFrancsPerEuroTimes100000, 100000)
               : provider.euroRate;
    // Hours done differ from the granted hours by -300 to +150 hundredths in steps of 25, and are
    // never below 25.
    const std::int64_t hours =
        std::max<std::int64_t>(25, person.hours + 25 * random_.Between(-12, 6));
    // Hundredths of an hour times cents an hour, over 100, gives cents: 1000 at 1500 gives 15000;
    // a share rate of 2500 then gives 15000 * 2500 / 10000 = 3750, and a net of 11250.
    const std::int64_t gross = MulDivRounded(hours, rate, 100);
    const std::int64_t share = MulDivRounded(gross, person.shareRate, 10000);
    namespace f = facturorg;
    return Item({{f::kCivilAide, {person.key}},
                 {f::kNomPrenom, {person.name}},
                 {f::kOrga, {person.fund->code}},
                 {f::kPeriode, {period}},
                 {f::kAssociation, {provider.key}},
                 {f::kActivite, {person.activity->code}},
                 {f::kAccord, {person.plan}},
                 {f::kSecteur, {provider.sector}},
                 {f::kHeures, {std::to_string(hours)}},
                 {f::kBordereau, {billed}},
                 {f::kTauxHoraire, {std::to_string(rate)}},
                 {f::kMontantBrut, {std::to_string(gross)}},
                 {f::kTauxParticipation, {std::to_string(person.shareRate)}},
                 {f::kParticipation, {std::to_string(share)}},
                 {f::kMontantNet, {std::to_string(gross - share)}},
                 {f::kHeuresAccord, {std::to_string(person.hours)}},
                 {f::kGirAccord, {person.gir}}});
  }

  // Caches each period's answer so the date is converted once per period, not once per invoice.
  // The first day is written dd/mm/yyyy for DateToDayNumber, and its text result is read as a
  // number.
  bool InFrancs(const std::string& period) {
    auto found = francs_.find(period);
    if (found == francs_.end()) {
      const std::string first = "01/" + period.substr(4, 2) + "/" + period.substr(0, 4);
      found = francs_.emplace(period, std::stol(orbalink::DateToDayNumber(first)) < kChangeoverDay)
                  .first;
    }
    return found->second;
  }

  orbalink::Store& store_;
  // Held by reference, so the options must outlive the builder.
  const DemoOptions& options_;
  std::map<std::string, bool> francs_;
  Random random_;
  std::vector<Provider> providers_;
  std::vector<Beneficiary> beneficiaries_;
};

}  // namespace

std::vector<std::string> DemoFunds() {
  std::vector<std::string> codes;
  for (const Fund& fund : Funds()) codes.push_back(fund.code);
  return codes;
}

void BuildDemoDatabase(orbalink::Store& store, const DemoOptions& options) {
  // Refuses a store that already holds files, so demo records never mix with other records.
  if (!store.FileNames().empty()) {
    throw std::invalid_argument(
        "the demo database is built in an empty database; this one already holds files");
  }
  // The whole build runs inside one InTransaction call.
  store.InTransaction([&] { DemoBuilder(store, options).Build(); });
}

void BuildDemoDatabase(const std::string& path, const DemoOptions& options) {
  BuildDemoDatabase(*orbalink::Open(path), options);
}

}  // namespace server
