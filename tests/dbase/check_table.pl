#!/usr/bin/perl
# Independent reader for the interoperability tests: reads a table and its
# production index with Perl's XBase and XBase::Index and prints
#   COUNT <records>
#   R <recno> <deleted 0|1> <hex of each field, "|"-separated>
#   T <tag> followed by "K <recno>" lines in the tag's order
# For every tag named as TAG=FIELD+FIELD it checks that the tag holds exactly
# one entry per record, that each key equals the record's fields laid end to
# end, and that keys run in byte order with ties by record number.
# Problems are printed as "ERROR ..." lines and make the exit status 1.
# usage: check_table.pl TABLE.dbf [INDEX.mdx TAG=EXPRESSION ...]
use strict;
use warnings;
use bytes;
use XBase;
use XBase::Index;

$XBase::CLEARNULLS = 0;    # keep the blank padding of character fields
my ($dbf, $mdx, @tags) = @ARGV;
my $table = XBase->new(name => $dbf, ignorememo => 1)
  or die "ERROR cannot read $dbf: " . XBase->errstr . "\n";
my @names = $table->field_names;
my %column;
@column{@names} = (0 .. $#names);
my $count = $table->last_record + 1;
print "COUNT $count\n";
my @records;
for my $i (0 .. $count - 1) {
    my @values = $table->get_record($i) or die "ERROR record $i: " . $table->errstr . "\n";
    my $deleted = shift @values;
    $records[$i + 1] = \@values;
    print "R ", $i + 1, " ", ($deleted ? 1 : 0), " ",
      join("|", map { defined $_ ? unpack("H*", $_) : "-" } @values), "\n";
}

my $bad = 0;
sub problem { print "ERROR @_\n"; $bad = 1; }

for my $wanted (@tags) {
    my ($tag, $expression) = split /=/, $wanted, 2;
    my $index = XBase::Index->new($mdx, tag => $tag);
    if (!$index) { problem("tag $tag cannot be read: " . XBase::Index->errstr); next; }
    $index->prepare_select;
    print "T $tag\n";
    my %seen;
    my ($previousKey, $previousRecord);
    while (my ($key, $recno) = $index->fetch) {
        print "K $recno\n";
        if ($recno < 1 || $recno > $count) { problem("tag $tag: record number $recno out of range"); next; }
        problem("tag $tag: record $recno indexed twice") if $seen{$recno}++;
        my $expected = join "", map { $records[$recno][$column{$_}] } split /\+/, $expression;
        problem("tag $tag: record $recno has key '$key', expected '$expected'") if $key ne $expected;
        if (defined $previousKey) {
            my $order = $previousKey cmp $key;
            problem("tag $tag: '$previousKey' ($previousRecord) before '$key' ($recno)")
              if $order > 0 || ($order == 0 && $previousRecord > $recno);
        }
        ($previousKey, $previousRecord) = ($key, $recno);
    }
    my $indexed = keys %seen;
    problem("tag $tag holds $indexed records of $count") if $indexed != $count;
}
exit $bad;
