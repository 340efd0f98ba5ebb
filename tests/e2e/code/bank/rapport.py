"""Månedens rapport over alle kontoene."""

from bank import apne_konto, logg, overfor


def manedsrapport(kontoer):
    """Lager månedens rapport. Summerer alle kontoene og logger summen."""
    total = sum_saldo(kontoer)
    logg("rapport", total)
    return formater(total)


def sum_saldo(kontoer):
    """Summerer saldoene på kontoene."""
    return sum(konto.saldo for konto in kontoer)


def formater(total):
    """Skriver summen som tekst i kroner."""
    return f"{total:.2f} kr"


def main():
    """Åpner to kontoer, flytter penger mellom dem og skriver rapporten."""
    kari = apne_konto("Kari")
    ola = apne_konto("Ola")
    kari.sett_inn(500)
    overfor(kari, ola, 200)
    print(manedsrapport([kari, ola]))


if __name__ == "__main__":
    main()
