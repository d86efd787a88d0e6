/*
 * Fills the demo store's reference files with fixed items: the payroll constants with the
 * changeover day, the département's statement texts, and one item per fund, activity and sector.
 * Each item's text comes from Item, which turns a map of attribute numbers to value lists into a
 * DynamicArray's text. Funds and Activities hand out tables that are built once.
 * WriteReferenceData is the entry point: it runs DefineRunFiles first and only then writes the
 * items.
 */
#include "server/DemoReference.h"

#include "data/DynamicArray.h"
#include "server/DemoNames.h"
#include "server/Files.h"
#include "server/Server.h"

namespace server::demo {
namespace {

void Constants(orbalink::Store& store) {
  // The file is opened again for every item, so each write needs only the file's name.
  auto write = [&](const char* file, const std::string& key, const std::string& text) {
    store.OpenFile(file)->Write(key, text);
  };
  write("CONSTANTESPAIE", constantespaie::kItem,
        Item({{1, {"Constantes de paie"}},
              {constantespaie::kBasculeEuro, {std::to_string(kChangeoverDay)}}}));
  // The visas keep their empty strings, so the five cells stay at their positions: cells 2 and 5
  // are written empty but still exist.
  write("TABLES", tables::kDepartement,
        Item({{tables::kNom, {"DÉPARTEMENT DE LA MEUSE - CONSEIL GÉNÉRAL"}},
              {tables::kService,
               {"Direction de la Solidarité",
                "Service des Prestations aux Personnes Agées et Handicapées",
                "Mission Ordonnancement"}},
              {tables::kAdresse, {"Hôtel du Département", "Place Pierre-François Gossin"}},
              {tables::kVille, {"Bar-le-Duc"}},
              {tables::kSignataires,
               {"Le Chef du Service Prestations", "Le Président du Conseil Général"}},
              {tables::kVisas,
               {"Vu et vérifié,", "", "Pour le Président, par délégation,",
                "Le Directeur de la Solidarité", ""}},
              {tables::kEntite, {kDemoEntity}},
              {tables::kMention1,
               {"Bordereau à retourner au Payeur Départemental revêtu du visa de "
                "l'ordonnateur."}}}));
  // The address takes two values, service then street. The weight is not written to the store.
  for (const Fund& fund : Funds()) {
    write("ORGPRISECHARGE", fund.code,
          Item({{orgprisecharge::kNom, {fund.name}},
                {orgprisecharge::kAdresse, {fund.service, fund.street}},
                {orgprisecharge::kCodePostal, {fund.postcode}},
                {orgprisecharge::kVille, {fund.town}}}));
  }
  // "AV" gets an empty title value rather than none.
  for (const Activity& activity : Activities()) {
    write("ACTIVITES", activity.code,
          Item({{activites::kLibelle, {activity.label}}, {activites::kTitre, {activity.title}}}));
  }
  for (const Sector& sector : Sectors()) {
    write("SECTEUR", sector.key, Item({{secteur::kLibelle, {sector.label}}}));
  }
}

}  // namespace

// Built on first call and kept for the program's life, so the returned reference stays valid. The
// weights add up to 100.
const std::vector<Fund>& Funds() {
  static const std::vector<Fund> funds = {
      {"CRAMNE", "CAISSE RÉGIONALE D'ASSURANCE MALADIE DU NORD-EST", "Service de l'Action Sociale",
       "2 rue de Metz", "54017", "NANCY CEDEX", 50},
      {"MSA55", "MUTUALITÉ SOCIALE AGRICOLE DE LA MEUSE", "Action Sanitaire et Sociale",
       "13 rue de l'Étang", "55000", "BAR-LE-DUC", 25},
      {"CNRACL", "CAISSE NATIONALE DE RETRAITE DES AGENTS DES COLLECTIVITÉS LOCALES",
       "Fonds d'Action Sociale", "rue du Vergne", "33059", "BORDEAUX CEDEX", 15},
      {"ORGANIC", "CAISSE ORGANIC DE LORRAINE", "Action Sociale des Commerçants", "9 avenue Foch",
       "57000", "METZ", 10},
  };
  return funds;
}

// "AV" has no title of its own: its statements show the activity's name in its place.
const std::vector<Activity>& Activities() {
  static const std::vector<Activity> activities = {
      {"AM", "aide ménagère", "BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE", 60},
      {"AV", "auxiliaire de vie", "", 30},
      {"GD", "garde à domicile", "BORDEREAU DES FACTURES DE GARDE À DOMICILE", 10},
  };
  return activities;
}

// Only shorter numbers get zeros: Padded(42, 5) gives "00042", while Padded(123456, 3) gives
// "123456" unchanged.
std::string Padded(std::int64_t number, std::size_t digits) {
  std::string text = std::to_string(number);
  return text.size() < digits ? std::string(digits - text.size(), '0') + text : text;
}

// The map walks attributes in ascending order, and value v is written at position v + 1. For
// example, {2, {"a", "b"}} sets attribute 2's values 1 and 2.
std::string Item(const std::map<long, std::vector<std::string>>& attributes) {
  talbreno::DynamicArray item;
  for (const auto& [attribute, values] : attributes) {
    for (std::size_t v = 0; v < values.size(); ++v) {
      item.SetValue(attribute, static_cast<long>(v) + 1, values[v]);
    }
  }
  return item.Value();
}

void WriteReferenceData(orbalink::Store& store) {
  DefineRunFiles(store);
  Constants(store);
}

}  // namespace server::demo
